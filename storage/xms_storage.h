#pragma once
// A block of extended memory that grows by a step of kilobytes as writes pass it.
#include <cstdint>

#include "storage/storage.h"

class XmsStorage : public Storage {
 public:
  // Fails with errInit unless StorageUse.UseXms is 1, a driver is installed with
  // a free block of at least 17 KB, and it allocates initial_kb.
  XmsStorage(uint16_t initial_kb, uint16_t growth_kb);
  ~XmsStorage() override;
  void Done(bool release) override;
  int32_t GetPos() override;
  int32_t GetSize() override;
  void Read(void* buffer, uint16_t count) override;
  void Seek(int32_t position) override;
  void Truncate() override;
  void Write(const void* buffer, uint16_t count) override;

  int32_t Handle = -1;
  int32_t Size = 0;
  int32_t Position = 0;
  uint16_t Kilobytes = 0;  // allocated
  uint16_t GrowthStep = 0;

 private:
  void Release();
  bool MoveIn(const uint8_t* bytes, uint16_t count);
  bool MoveOut(uint8_t* bytes, uint16_t count);
};

// The smallest largest-free-block that XMS storage is made in.
constexpr uint16_t kXmsLeastFreeKB = 17;

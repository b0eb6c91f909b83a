#pragma once
// A block of expanded memory, reached one 16384-byte page at a time through
// physical page 0 of the page frame.
#include <cstdint>

#include "storage/storage.h"

class EmsStorage : public Storage {
 public:
  // Fails with errInit unless StorageUse.UseEms is 1 and the driver gives the
  // pages for least_size (below version 4.0: up to greatest_size if free).
  EmsStorage(int32_t least_size, int32_t greatest_size);
  ~EmsStorage() override;
  void Done(bool release) override;
  int32_t GetPos() override;
  int32_t GetSize() override;
  void Read(void* buffer, uint16_t count) override;
  void Seek(int32_t position) override;
  void Truncate() override;
  void Write(const void* buffer, uint16_t count) override;

  int16_t Handle = -1;
  uint16_t Pages = 0;
  int32_t Size = 0;
  int32_t Position = 0;

 private:
  void Release();
};

// EMS statuses this kind reports itself.
constexpr uint8_t emsNoReallocation = 0x84;  // function 51h needs version 4.0
constexpr uint8_t emsTooManyPages = 0x87;
constexpr uint8_t emsPageOutOfRange = 0x8A;

#pragma once
// A block of the heap, at most 65519 bytes, that leaves HeapReserve free.
#include <cstdint>

#include "storage/storage.h"

constexpr int32_t HeapReserve = 131072;
constexpr int32_t kHeapStorageLimit = 65519;

class HeapStorage : public Storage {
 public:
  // Fails with errInit, 8 when size is not below MaxAvail() - HeapReserve, is
  // negative or exceeds kHeapStorageLimit.
  explicit HeapStorage(int32_t size);
  ~HeapStorage() override;
  void Done(bool release) override;
  int32_t GetPos() override;
  int32_t GetSize() override;
  void Read(void* buffer, uint16_t count) override;
  void Seek(int32_t position) override;
  void Truncate() override;
  void Write(const void* buffer, uint16_t count) override;

  uint8_t* Block = nullptr;
  uint16_t Capacity = 0;
  uint16_t Position = 0;
  uint16_t Size = 0;

 private:
  void Release();
};

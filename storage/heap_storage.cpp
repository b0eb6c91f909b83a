/*
 * Keeps a byte stream in one heap block whose size is fixed at construction. Write and Read copy
 * at Position and move it on, Size follows the furthest byte written until Truncate cuts it back,
 * and a request that does not fit is refused whole. Once Status holds an error, Read, Write and
 * Seek return at once.
 */
#include "storage/heap_storage.h"

#include <cstring>

#include "platform/pc/heap.h"

namespace {
constexpr int16_t kNotEnoughMemory = 8;
}

HeapStorage::HeapStorage(int32_t size) {
  const int64_t available = int64_t{MaxAvail()} - HeapReserve;
  if (size < 0 || size >= available || size > kHeapStorageLimit) {
    Error(errInit, kNotEnoughMemory);
    return;
  }
  Block = static_cast<uint8_t*>(GetMem(static_cast<uint32_t>(size)));
  Capacity = static_cast<uint16_t>(size);
}

HeapStorage::~HeapStorage() { Release(); }

void HeapStorage::Release() {
  // FreeMem gets back the size that GetMem was given; clearing both fields lets the destructor run
  // after Done without a second free.
  if (Block != nullptr) FreeMem(Block, Capacity);
  Block = nullptr;
  Capacity = 0;
}

void HeapStorage::Done(bool release) {
  Release();
  Storage::Done(release);
}

int32_t HeapStorage::GetPos() { return Position; }

int32_t HeapStorage::GetSize() { return Size; }

void HeapStorage::Read(void* buffer, uint16_t count) {
  if (Status != errNone) return;
  // The sum is an int, so 65519 + 65535 does not wrap at 16 bits.
  if (Position + count > Size) {
    Error(errRead, 0);
    return;
  }
  if (count > 0) std::memcpy(buffer, Block + Position, count);
  Position = static_cast<uint16_t>(Position + count);
}

void HeapStorage::Seek(int32_t position) {
  if (Status != errNone) return;
  if (position < 0 || position > kHeapStorageLimit || position > Size) {
    Error(errAccess, 0);
    return;
  }
  Position = static_cast<uint16_t>(position);
}

void HeapStorage::Truncate() { Size = Position; }

void HeapStorage::Write(const void* buffer, uint16_t count) {
  if (Status != errNone) return;
  if (Position + count > Capacity) {
    Error(errWrite, 0);
    return;
  }
  if (count > 0) std::memcpy(Block + Position, buffer, count);
  Position = static_cast<uint16_t>(Position + count);
  if (Position > Size) Size = Position;
}

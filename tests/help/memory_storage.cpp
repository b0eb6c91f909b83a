/*
 * Bounds-checked reads, seeks, writes and truncation over a byte vector, all working at one shared
 * Position. Once Status holds an error the calls do nothing more, except that Read still counts
 * itself and zeroes the caller's buffer. Seeking past the end is allowed; a later Write grows the
 * vector to fit, zeros filling the gap.
 */
#include "memory_storage.h"

#include <cstring>

void MemoryStorage::Read(void* buffer, uint16_t count) {
  ++Reads;
  if (Status == errNone) {
    if (Position < 0 || size_t(Position) + count > Data.size()) {
      Error(errRead, 0);
    } else {
      std::memcpy(buffer, Data.data() + Position, count);
      Position += count;
    }
  }
  if (Status != errNone) ZeroFill(buffer, count);
}

void MemoryStorage::Seek(int32_t position) {
  if (Status != errNone) return;
  if (position < 0)
    Error(errAccess, 0);
  else
    Position = position;
}

void MemoryStorage::Truncate() {
  if (Status != errNone) return;
  if (!Writable) return Error(errAccess, 5);
  Data.resize(size_t(Position));
}

void MemoryStorage::Write(const void* buffer, uint16_t count) {
  if (Status != errNone) return;
  if (!Writable) return Error(errAccess, 5);
  if (Data.size() < size_t(Position) + count) Data.resize(size_t(Position) + count);
  std::memcpy(Data.data() + Position, buffer, count);
  Position += count;
}


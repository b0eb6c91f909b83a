#pragma once
// A storage over a byte vector that fails the way a file does: a read past the end
// delivers zeros and the error sticks; writes to a read-only one fail.
#include <cstdint>
#include <vector>

#include "storage/storage.h"

using Bytes = std::vector<uint8_t>;

class MemoryStorage : public Storage {
 public:
  MemoryStorage(Bytes bytes, bool writable) : Data(std::move(bytes)), Writable(writable) {}
  int32_t GetPos() override { return Status == errNone ? Position : -1; }
  int32_t GetSize() override { return Status == errNone ? int32_t(Data.size()) : -1; }
  void Read(void* buffer, uint16_t count) override;
  void Seek(int32_t position) override;
  void Truncate() override;
  void Write(const void* buffer, uint16_t count) override;

  Bytes Data;
  bool Writable;
  int32_t Position = 0;
  int32_t Reads = 0;
};


#include "storage/storage.h"

#include <cstring>

void Storage::Done(bool release) {
  if (release) delete this;
}

void Storage::Flush() {}

void Storage::ZeroFill(void* buffer, uint16_t count) {
  if (count > 0) std::memset(buffer, 0, count);
}

void Storage::Error(int16_t code, int16_t info) {
  Status = code;
  ErrorInfo = info;
}

void Storage::SkipLine() {
  uint8_t byte = 0;
  do {
    if (Status != errNone) return;
    Read(&byte, 1);
  } while (Status == errNone && byte != 13);
  if (Status != errNone) return;
  Read(&byte, 1);
  // A byte that is not a line feed belongs to the next line.
  if (Status == errNone && byte != 10) Seek(GetPos() - 1);
}

int32_t Storage::CountLines() {
  const int32_t position = GetPos();
  Seek(0);
  int32_t count = 0;
  while (Status == errNone) {
    SkipLine();
    if (Status == errNone) ++count;
  }
  Status = errNone;
  ErrorInfo = 0;
  // -1 means the position was unknown because an error was pending; seeking
  // there would only raise a new error.
  if (position >= 0) Seek(position);
  return count;
}

/*
 * Turns the storage operations into DOS calls on one handle. The position is kept by DOS and not
 * in the object, so asking for the size means moving it and putting it back. A DOS error code
 * becomes the detail passed to Error; a transfer that merely falls short passes 0.
 */
#include "storage/file_storage.h"

FileStorage::FileStorage(std::string_view name, uint16_t mode, uint16_t attribute) {
  // A name longer than the system takes opens nothing.
  const int code = DosOpen(name, mode, attribute, Handle);
  if (code != dosOk) {
    // Set again because DosOpen was handed Handle to fill; Close must find -1 after a failed open.
    Handle = -1;
    Error(errInit, static_cast<int16_t>(code));
  }
}

FileStorage::~FileStorage() { Close(); }

void FileStorage::Close() {
  if (Handle != -1) DosClose(Handle);
  Handle = -1;
}

void FileStorage::Done(bool release) {
  Close();
  Storage::Done(release);
}

int32_t FileStorage::GetPos() {
  if (Status != errNone) return -1;
  int32_t position = 0;
  // Moving by 0 from the current place reports the position without changing it.
  const int code = DosSeek(Handle, 0, dosSeekCurrent, position);
  if (code != dosOk) {
    Error(errAccess, static_cast<int16_t>(code));
    return -1;
  }
  return position;
}

int32_t FileStorage::GetSize() {
  if (Status != errNone) return -1;
  int32_t position = 0;
  int32_t size = 0;
  int32_t ignored = 0;
  // Remembers the position, goes to the end to learn the size, then returns. Each seek runs only
  // if the one before succeeded, so the first error code is the one reported.
  int code = DosSeek(Handle, 0, dosSeekCurrent, position);
  if (code == dosOk) code = DosSeek(Handle, 0, dosSeekEnd, size);
  if (code == dosOk) code = DosSeek(Handle, position, dosSeekStart, ignored);
  if (code != dosOk) {
    Error(errAccess, static_cast<int16_t>(code));
    return -1;
  }
  return size;
}

void FileStorage::Read(void* buffer, uint16_t count) {
  if (Status == errNone) {
    uint16_t done = 0;
    const int code = DosRead(Handle, buffer, count, done);
    if (code != dosOk)
      Error(errAccess, static_cast<int16_t>(code));
    else if (done < count)
      Error(errRead, 0);
  }
  // Also reached with an older error pending, and after a short read, whose bytes are cleared with
  // the rest.
  if (Status != errNone) ZeroFill(buffer, count);
}

void FileStorage::Seek(int32_t position) {
  if (Status != errNone) return;
  int32_t ignored = 0;
  const int code = DosSeek(Handle, position, dosSeekStart, ignored);
  if (code != dosOk) Error(errAccess, static_cast<int16_t>(code));
}

void FileStorage::Truncate() {
  if (Status != errNone) return;
  uint16_t done = 0;
  const uint8_t nothing = 0;
  // In DOS a write of 0 bytes cuts or extends the file to the current position; the byte only
  // supplies a valid address.
  const int code = DosWrite(Handle, &nothing, 0, done);
  if (code != dosOk) Error(errAccess, static_cast<int16_t>(code));
}

void FileStorage::Write(const void* buffer, uint16_t count) {
  if (Status != errNone) return;
  uint16_t done = 0;
  // DOS reports a full disk as success with fewer bytes written, hence the separate check of done.
  const int code = DosWrite(Handle, buffer, count, done);
  if (code != dosOk)
    Error(errAccess, static_cast<int16_t>(code));
  else if (done < count)
    Error(errWrite, 0);
}

#pragma once
// A byte stream with a current position behind one set of virtual operations.
// Status is sticky: the first error code stays until CountLines clears it.
#include <cstdint>

constexpr int16_t errNone = 0;
constexpr int16_t errAccess = -1;
constexpr int16_t errInit = -2;
constexpr int16_t errRead = -3;
constexpr int16_t errWrite = -4;

class Storage {
 public:
  Storage() = default;
  virtual ~Storage() = default;
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;

  // Virtual operations in slot order. Done releases the medium and, with
  // release, deletes the object.
  virtual void Done(bool release);
  virtual void Flush();
  virtual int32_t GetPos() = 0;
  virtual int32_t GetSize() = 0;
  virtual void Read(void* buffer, uint16_t count) = 0;
  virtual void Seek(int32_t position) = 0;
  virtual void Truncate() = 0;
  virtual void Write(const void* buffer, uint16_t count) = 0;
  virtual int32_t CountLines();

  void Error(int16_t code, int16_t info);
  void SkipLine();

  int16_t Status = errNone;
  int16_t ErrorInfo = 0;

 protected:
  // What a failed read delivers.
  static void ZeroFill(void* buffer, uint16_t count);
};

// The first kind that the settings allow and that can hold the size (XMS, EMS,
// heap, temporary file), or nullptr.
Storage* NewStorage(int32_t least_size, int32_t greatest_size);

#pragma once
// A DOS file reached by a handle.
#include <string_view>

#include "platform/pc/dos.h"
#include "storage/storage.h"

class FileStorage : public Storage {
 public:
  // mode is the DOS function and access code (dosOpenRead, dosCreate, ...).
  FileStorage(std::string_view name, uint16_t mode, uint16_t attribute);
  ~FileStorage() override;
  void Done(bool release) override;
  int32_t GetPos() override;
  int32_t GetSize() override;
  void Read(void* buffer, uint16_t count) override;
  void Seek(int32_t position) override;
  void Truncate() override;
  void Write(const void* buffer, uint16_t count) override;

  int16_t Handle = -1;

 protected:
  FileStorage() = default;
  // Closes the handle once; Done and the destructor both end here.
  void Close();
};

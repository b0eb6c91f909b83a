#pragma once
// A temporary disk file, made afresh in the temporary directory and deleted at Done.
#include <cstdint>
#include <string>

#include "storage/file_storage.h"

class TempFileStorage : public FileStorage {
 public:
  // Fails with errInit, 0 unless StorageUse.UseVirtualMemory is set, and with
  // errInit, dosPathNotFound when the directory, "/" and the eight letters pass
  // 79 characters.
  TempFileStorage();
  ~TempFileStorage() override;
  void Done(bool release) override;

  // The file's full name (at most 79 characters); empty when none was made.
  std::string Name;

 private:
  void Remove();
};

// Where the temporary files go: TEMP, else TMPDIR, else /tmp.
std::string TempDirectory();

// Name attempts before a creation that keeps clashing gives up.
constexpr int TempFileAttempts = 16;

// TEMP (else TMPDIR, else /tmp), "/", the eight letters "A".."P" of the tick
// count's hexadecimal digits, ".$$$", cut to 79 characters.
std::string TempFileName(uint32_t ticks);

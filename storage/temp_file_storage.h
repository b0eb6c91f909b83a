#pragma once
// A temporary disk file, made afresh in the temporary directory and deleted at Done.
#include <cstdint>
#include <string>

#include "storage/file_storage.h"

class TempFileStorage : public FileStorage {
 public:
  // Fails with errInit, 0 unless StorageUse.UseVirtualMemory is set, and with
  // errInit, dosPathNotFound when the whole name would pass kMaxPathLength.
  TempFileStorage();
  ~TempFileStorage() override;
  void Done(bool release) override;

  // The file's full name; empty when none was made.
  std::string Name;

 private:
  void Remove();
};

// Where the temporary files go: TEMP, else TMPDIR, else /tmp.
std::string TempDirectory();

// Name attempts before a creation that keeps clashing gives up.
constexpr int kTempFileAttempts = 16;

// TEMP (else TMPDIR, else /tmp), "/", the eight letters "A".."P" of the tick
// count's hexadecimal digits, ".$$$".
std::string TempFileName(uint32_t ticks);

// Deletes from the temporary directory what games ended by force left there: files
// named as TempFileName names them, of this user, that no running game holds (a
// temporary file is held from its creation to Done). Run at start-up; gives the
// number of files deleted.
int RemoveLeftoverTempFiles();

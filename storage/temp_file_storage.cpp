/*
 * Backs a stream with a newly created disk file whose name comes from the tick count. Creation
 * tries successive names, and success records the file in Name and registers it; Remove undoes
 * both and is reached from Done and the destructor alike. Files left over from a run that was cut
 * short are found again by the shape of their names.
 */
#include "storage/temp_file_storage.h"

#include <cstdint>
#include <string_view>

#include "platform/pc/clock.h"
#include "platform/pc/dos.h"
#include "platform/pc/runtime.h"
#include "settings/record/settings_record.h"

namespace {
constexpr int kLetters = 8;
constexpr size_t kNameLength = 1 + kLetters + 4;  // "/", the letters, ".$$$"
}  // namespace

std::string TempDirectory() {
  std::string directory = GetEnv("TEMP");
  if (directory.empty()) directory = GetEnv("TMPDIR");
  if (directory.empty()) directory = "/tmp";
  return directory;
}

std::string TempFileName(uint32_t ticks) {
  std::string name = TempDirectory() + '/';
  // Highest digit first: ticks 0x1F has the digits 0000001F and so gives the letters AAAAAABP.
  for (int shift = 4 * (kLetters - 1); shift >= 0; shift -= 4)
    name += static_cast<char>('A' + ((ticks >> shift) & 15));
  name += ".$$$";
  return name;
}

int RemoveLeftoverTempFiles() {
  const auto named_as_ours = [](std::string_view name) {
    // kNameLength counts the slash, which a bare name lacks, so 12 characters are expected.
    if (name.size() != kNameLength - 1 || name.substr(kLetters) != ".$$$") return false;
    for (const char letter : name.substr(0, kLetters))
      if (letter < 'A' || letter > 'P') return false;
    return true;
  };
  return RemoveLeftoverFiles(TempDirectory(), named_as_ours, INT64_MAX);
}

TempFileStorage::TempFileStorage() {
  if (!StorageUse.UseVirtualMemory) {
    Error(errInit, 0);
    return;
  }
  // A name the system cannot take makes no file.
  if (TempDirectory().size() + kNameLength > kMaxPathLength) {
    Error(errInit, dosPathNotFound);
    return;
  }
  // Never reuse what is there: a clash (even with a link) means the next tick's name.
  const uint32_t ticks = BiosTickCount();
  // Starting at dosFileExists lets the first attempt run; any other result, good or bad, ends the
  // loop.
  int code = dosFileExists;
  std::string name;
  for (int attempt = 0; attempt < kTempFileAttempts && code == dosFileExists; ++attempt) {
    name = TempFileName(ticks + static_cast<uint32_t>(attempt));
    code = DosOpen(name, dosCreateNew, 0, Handle);
  }
  if (code != dosOk) {
    Handle = -1;
    Error(errInit, static_cast<int16_t>(code));
    return;
  }
  // Name is set only after success, so Remove cannot delete a file this object did not create.
  Name = name;
  RegisterTempFile(Name.c_str());
}

TempFileStorage::~TempFileStorage() { Remove(); }

void TempFileStorage::Remove() {
  Close();
  if (Name.empty()) return;
  DosDelete(Name);
  UnregisterTempFile(Name.c_str());
  Name.clear();
}

void TempFileStorage::Done(bool release) {
  Remove();
  Storage::Done(release);
}

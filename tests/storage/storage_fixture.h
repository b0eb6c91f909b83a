#pragma once
// A fresh stand-in PC for storage tests: default heap, EMS, XMS and settings, the
// virtual clock, and TEMP pointing at a private directory removed afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "storage/storage.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sets or (with nullopt) unsets an environment variable until TearDown.
  void SetEnv(const char* name, const std::optional<std::string>& value);
  // A path in the private directory.
  std::string PathOf(const std::string& file) const { return (dir_ / file).string(); }
  const std::filesystem::path& Dir() const { return dir_; }
  // The files now in the private directory.
  std::vector<std::string> Files() const;

 private:
  std::optional<ScratchFolder> scratch_;
  std::filesystem::path dir_;
  std::vector<std::unique_ptr<ScopedEnv>> saved_env_;
};

// The kinds a caller can make directly.
enum class Kind { kFile, kTempFile, kHeap, kEms, kXms };
const char* KindName(Kind kind);
// A storage of the kind able to hold size bytes (a file kind in dir).
Storage* MakeStorage(Kind kind, int32_t size, const std::string& dir);

// Reproducible pseudo-random bytes.
std::vector<uint8_t> PseudoRandomBytes(size_t count, uint32_t seed);

// Fills storage with text and puts the position back to 0.
void WriteText(Storage& storage, const std::string& text);

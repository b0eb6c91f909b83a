#pragma once
// A program placed in a fresh directory, so that its configuration file lies there,
// and helpers that read and write that file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/pc/dos.h"
#include "settings/config_file.h"
#include "settings/config_location.h"
#include "settings/record/settings_record.h"
#include "settings/test_seams.h"
#include "support/headless_fixture.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

using Bytes = std::vector<uint8_t>;

// A file that cannot be opened gives an empty vector, just as an empty file does.
inline Bytes ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes RecordBytes() {
  const auto* first = reinterpret_cast<const uint8_t*>(&ConfigRecord);
  return Bytes(first, first + sizeof ConfigRecord);
}

// The record the defaults give.
inline Bytes DefaultRecordBytes() {
  // The reset must come first, since the capture reads the live settings. Both the settings and
  // ConfigRecord are overwritten by this call.
  ResetSettings();
  CaptureConfig();
  return RecordBytes();
}

class ProgramDirectory {
  ScratchFolder scratch_{"qzlaby-settings"};

 public:
  ProgramDirectory() : Dir(scratch_.path()) { SetProgramPath((Dir / "qzlaby").string()); }
  ~ProgramDirectory() { SetProgramPath(""); }
  std::filesystem::path ConfigFile() const { return Dir / "qzlaby.CFG"; }
  // The new file of this program's save, and the one name earlier versions used.
  std::filesystem::path NewFile() const { return Dir / ("qzlaby.CF$" + std::to_string(getpid())); }
  std::filesystem::path EarlierNewFile() const { return Dir / "qzlaby.CF$"; }
  // Whatever lies under a new file's name.
  std::vector<std::string> NewFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Dir))
      if (entry.path().filename().string().rfind("qzlaby.CF$", 0) == 0) names.push_back(entry.path().filename());
    return names;
  }
  std::filesystem::path UserConfigFile() const { return Dir / "config" / "qzlaby" / "qzlaby.CFG"; }
  std::filesystem::path Dir;

 private:
  // The user's configuration directory, should a save go there, is the test's too.
  ScopedEnv xdg_{"XDG_CONFIG_HOME", (Dir / "config").string()};
};

class SettingsTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ConfigRecord = {};
    BeforeConfigCreate = nullptr;
    BeforeConfigReplace = nullptr;
  }
  void TearDown() override {
    BeforeConfigCreate = nullptr;
    BeforeConfigReplace = nullptr;
    HeadlessTest::TearDown();
  }
  ProgramDirectory program;
};

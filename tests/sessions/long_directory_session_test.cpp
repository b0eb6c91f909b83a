// The game installed in a directory whose path is 200 characters long, with its
// temporary files in another such directory: every data file still serves. (DOS
// stopped at 79 characters; Linux takes any path it allows.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/application.h"
#include "game/main_body.h"
#include "platform/pc/heap.h"
#include "platform/pc/runtime.h"
#include "sessions/session_support.h"
#include "settings/config_file.h"
#include "settings/record/settings_record.h"
#include "support/headless_fixture.h"
#include "support/long_path.h"
#include "support/scoped_env.h"
#include "windows/icon_file.h"

using namespace session;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

std::vector<std::string> TemporaryFiles(const std::string& directory) {
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(directory))
    if (entry.path().extension() == ".$$$") files.push_back(entry.path().string());
  return files;
}

class LongDirectorySession : public HeadlessSession {
 protected:
  void SetUp() override {
    HeadlessSession::SetUp();
    ASSERT_FALSE(scratch_.path().empty());
    base_ = scratch_.path();
    program_ = LongPath(base_ + "/p", 200);
    temp_ = LongPath(base_ + "/t", 200);
    fs::copy_file(BUILD_DIR "/qzlaby.HLP", program_ + "/qzlaby.HLP");
    fs::copy_file(BUILD_DIR "/STDICONS.QZI", program_ + "/STDICONS.QZI");
    // A configuration that keeps the screen copies on disk and colours windows 3.
    ResetSettings();
    CaptureConfig();
    ConfigRecord.UseEms = 0;
    ConfigRecord.UseXms = 0;
    ConfigRecord.Colors.Window = 3;
    const auto* record = reinterpret_cast<const char*>(&ConfigRecord);
    std::ofstream(program_ + "/qzlaby.CFG", std::ios::binary).write(record, sizeof ConfigRecord);
    ResetSettings();
    // Nothing to find anywhere else.
    fs::create_directory(base_ + "/cwd");
    cwd_.emplace(base_ + "/cwd");
    SetProgramPath(program_ + "/qzlaby");
    // A heap too small for screen copies: they go to temporary files.
    SetHeapSize(HeapUsed() + 128 * 1024);
  }
  void TearDown() override {
    cwd_.reset();
    SetProgramPath("");
    HeadlessSession::TearDown();
  }
  ScratchFolder scratch_{"qzlaby-long"};
  std::optional<ScopedWorkingDirectory> cwd_;
  std::string base_, program_, temp_;
};

TEST_F(LongDirectorySession, IconsHelpConfigurationAndTemporaryFilesAllServe) {
  ASSERT_EQ(program_.size(), 200u);
  ScopedEnv temp("TEMP", temp_.c_str()), path("PATH", (base_ + "/cwd").c_str());
  const std::string program = program_, temp_dir = temp_;
  Display().Call([=] {
    EXPECT_EQ(IconFileName, program + "/STDICONS.QZI");
    uint8_t* icon = LoadIcon(1);
    EXPECT_NE(icon, nullptr);
    FreeMem(icon, IconRecordSize);
    EXPECT_EQ(TheApplication->HelpFileName, program + "/qzlaby.HLP");
    EXPECT_EQ(Settings.WindowColor, 3) << "the configuration was read";
    EXPECT_EQ(StorageUse.UseEms, 0);
    EXPECT_EQ(TopTitle(), "Information");
    EXPECT_EQ(TemporaryFiles(temp_dir).size(), 1u) << "the welcome box's screen copy";
  });
  Display().Key(kbEnter);
  Check([=] { EXPECT_TRUE(TemporaryFiles(temp_dir).empty()); });
  // The help file opens: its first page, no error box.
  Display().Key(kbF1);
  Check([] { ExpectPageNow(2); });
  Display().Key(kbEsc);
  // A save of the settings goes beside the program.
  Display().Keys({Alt('L'), Plain('c')});
  Display().Wait(500);
  Display().Keys({Plain('l'), kbHome, Plain('g')});
  Check([=] {
    EXPECT_EQ(ModalStack, nullptr) << "no error box";
    const Bytes saved = ReadBytes(program + "/qzlaby.CFG");
    ASSERT_EQ(saved.size(), 40u);
    EXPECT_EQ(saved[3], 1);
    EXPECT_EQ(saved[32], 3);
  });
  Display().Key(kbAltX);
  Display().Key(Plain('o'));
  EXPECT_EQ(RunForTest(MazeMainBody), 0);
  EXPECT_TRUE(Display().ScriptDone());
  EXPECT_TRUE(TemporaryFiles(temp_).empty());
}

}  // namespace

// The game killed (SIGKILL) in its settings dialog with the screen copies in TEMP:
// they stay, as nothing of the game runs any more, and the next start of the game
// removes them, and nothing else there.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/main_body.h"
#include "platform/pc/heap.h"
#include "platform/pc/runtime.h"
#include "sessions/session_support.h"
#include "settings/record/settings_record.h"
#include "support/child_process.h"

using namespace session;

namespace {

namespace fs = std::filesystem;

// With EMS and XMS off and this little heap, every screen copy goes to TEMP.
constexpr uint32_t kTightHeap = 131072 + 1024;

std::vector<std::string> TempFiles(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".$$$") names.push_back(entry.path().filename());
  return names;
}

class LeftoverTempSession : public ProgramDirSession {
 protected:
  void SetUp() override {
    ProgramDirSession::SetUp();
    temp_ = UseTempFolder();
  }
  fs::path temp_;
};

ChildProcess* killed_game = nullptr;

TEST_F(LeftoverTempSession, AStartRemovesWhatAGameKilledInItsSettingsLeftInTemp) {
  ChildProcess game([](ChildProcess& self) {
    killed_game = &self;
    StorageUse.UseEms = 0;
    StorageUse.UseXms = 0;
    StorageUse.UseVirtualMemory = 1;
    SetHeapSize(kTightHeap);
    Headless()->Key(kbEnter);
    Headless()->Wait(500);
    Headless()->Keys({Alt('L'), Plain('c')});
    Check([] {
      killed_game->Ready();
      killed_game->WaitForGo();  // never: the game is killed here
    });
    char name[] = "qzlaby";
    char* argv[] = {name, nullptr};
    return RunProgram(1, argv, MazeMainBody);
  });
  ASSERT_TRUE(game.WaitReady().has_value()) << "the settings dialog never opened";
  game.Kill(SIGKILL);
  EXPECT_EQ(game.Wait(), 128 + SIGKILL);
  const std::vector<std::string> left = TempFiles(temp_);
  ASSERT_FALSE(left.empty()) << "the dialog's screen copy";
  std::ofstream(temp_ / "README.$$$") << "another program's";

  Display().Call([this] { EXPECT_EQ(TempFiles(temp_), std::vector<std::string>{"README.$$$"}); });
  Display().Key(kbEnter);
  Display().Key(kbAltX);
  Display().Key(Plain('o'));
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(TempFiles(temp_), std::vector<std::string>{"README.$$$"});
}

}  // namespace

// The game's windows when their screen copies find no storage (EMS, XMS and
// virtual memory switched off and saved, or no usable TEMP), when TEMP is full,
// and after the saver repainted everything under an open dialog: the player
// plays on, and closing a window shows the screen a fresh repaint gives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "game/main_body.h"
#include "platform/displays/headless/headless_display.h"
#include "platform/graphics/cp437.h"
#include "platform/graphics/screen.h"
#include "platform/pc/dos.h"
#include "platform/pc/ems.h"
#include "platform/pc/runtime.h"
#include "platform/pc/xms.h"
#include "sessions/session_support.h"
#include "settings/config_file.h"
#include "settings/record/settings_record.h"
#include "support/file_size_limit.h"
#include "support/headless_fixture.h"
#include "support/program_output.h"
#include "windows/window.h"

using namespace session;

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ScreenPixels() {
  const Screen& screen = TheScreen();
  return {screen.Data(), screen.Data() + size_t(screen.Width()) * size_t(screen.Height())};
}

// The pixels of the screen that a fresh repaint of everything open changes.
int DifferencesFromAFreshRepaint() {
  const std::vector<uint8_t> shown = ScreenPixels();
  RedrawAll();
  const std::vector<uint8_t> fresh = ScreenPixels();
  int count = 0;
  for (size_t i = 0; i < shown.size(); ++i) count += shown[i] != fresh[i];
  return count;
}

// The window on top kept no copy of what it covers.
void ExpectTopWithoutACopy() {
  ASSERT_NE(ModalStack, nullptr);
  auto* window = dynamic_cast<Window*>(ModalStack->Executed);
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->SaveUnder, nullptr);
  EXPECT_FALSE(window->SaveUnder->Holds()) << TopTitle();
}

class ScreenCopySession : public ProgramDirSession {
 protected:
  void SetUp() override {
    ProgramDirSession::SetUp();
    UseTempFolder();
  }
  fs::path Temp() const { return dir_ / "temp"; }
  // No EMS or XMS driver: the heap kind is too small for a dialog's copy, so
  // only a temporary file can hold it.
  static void NoExpandedOrExtendedMemory() {
    ConfigureXms({false, 0});
    ConfigureEms({false, 0, 0x40});
  }
  void OpenSettings() {
    Display().Keys({Alt('L'), Plain('c')});
    Check([] { ASSERT_EQ(TopTitle(), "Paramètres de contrôle du système"_cp); });
  }
  // Closes the window on top with Esc: what it covered is repainted.
  void CloseAndExpectAFreshScreen(int depth_after) {
    Display().Key(kbEsc);
    Check([depth_after] {
      EXPECT_EQ(ModalDepth(), depth_after);
      EXPECT_EQ(DifferencesFromAFreshRepaint(), 0) << "a picture of the closed window is left";
    });
  }
  // Settings, then help from them, each without a copy and each closed again.
  void SettingsAndHelpWithoutCopies() {
    OpenSettings();
    Check(ExpectTopWithoutACopy);
    Display().Key(kbF1);
    Check([] {
      ASSERT_NE(OpenHelp(), nullptr);
      ExpectTopWithoutACopy();
    });
    CloseAndExpectAFreshScreen(1);
    CloseAndExpectAFreshScreen(0);
  }
  int RunToTheEnd() {
    Display().Key(kbAltX);
    Display().Key(Plain('o'));
    return Run();
  }
};

// The player clears the three kinds of memory and saves: the game's boxes go on
// working, in this run and the next.
TEST_F(ScreenCopySession, SavingWithNoMemoryForCopiesKeepsEveryBoxWorking) {
  Display().Key(kbEnter);
  OpenSettings();
  Display().Keys({Plain('e'), kbSpace, Plain('x'), kbSpace, Plain('o'), kbSpace, Plain('g')});
  Check([] {
    EXPECT_EQ(ModalStack, nullptr);
    EXPECT_EQ(StorageUse.UseEms, 0);
    EXPECT_EQ(StorageUse.UseXms, 0);
    EXPECT_EQ(StorageUse.UseVirtualMemory, 0);
  });
  SettingsAndHelpWithoutCopies();
  Display().Key(kbF1);  // help from the main screen
  Check(ExpectTopWithoutACopy);
  CloseAndExpectAFreshScreen(0);
  std::string output;
  EXPECT_EQ(CaptureOutput((dir_ / "stdout").string(), output, [&] { return RunToTheEnd(); }), 0);
  EXPECT_EQ(output, "");
  ASSERT_TRUE(fs::exists(dir_ / "qzlaby.CFG"));

  ResetPlatform();  // the next start reads the saved file
  Check([] { EXPECT_EQ(TopTitle(), "Information"); });  // small enough for the heap kind
  CloseAndExpectAFreshScreen(0);
  SettingsAndHelpWithoutCopies();
  EXPECT_EQ(RunToTheEnd(), 0);
}

TEST_F(ScreenCopySession, NoUsableTempIsNoCopyAndNoEnd) {
  std::ofstream(dir_ / "a-file") << "x";
  fs::create_directory(dir_ / "read-only");
  fs::permissions(dir_ / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
  struct Case {
    const char* name;
    std::string temp;  // empty: unset
  };
  std::vector<Case> cases{{"unset", ""},
                          {"missing", (dir_ / "missing").string()},
                          {"a file", (dir_ / "a-file").string()},
                          {"/dev/null", "/dev/null"}};
  if (geteuid() != 0) cases.push_back({"read-only", (dir_ / "read-only").string()});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetPlatform();
    NoExpandedOrExtendedMemory();
    // Unset, TEMP gives way to TMPDIR, then /tmp: the file kind is refused here.
    const ScopedEnv temp("TEMP", c.temp.empty() ? nullptr : c.temp.c_str());
    const ScopedEnv tmpdir("TMPDIR", c.temp.empty() ? (dir_ / "missing").c_str() : std::getenv("TMPDIR"));
    Display().Key(kbEnter);
    SettingsAndHelpWithoutCopies();
    EXPECT_EQ(RunToTheEnd(), 0);
  }
  fs::permissions(dir_ / "read-only", fs::perms::owner_all);
  EXPECT_TRUE(fs::is_empty(dir_ / "read-only"));
}

// A disk that fills up during the copy: the part written goes at once, and
// closing the dialog leaves no picture of it over the maze.
TEST_F(ScreenCopySession, AFullTempLeavesNoGhostOfTheSettings) {
  NoExpandedOrExtendedMemory();
  Display().Key(kbEnter);
  OpenSettings();
  Check([this] {
    ExpectTopWithoutACopy();
    EXPECT_TRUE(fs::is_empty(Temp()));
  });
  CloseAndExpectAFreshScreen(0);
  const FileSizeLimit full(70000);  // one band of a copy fits, the next does not
  EXPECT_EQ(RunToTheEnd(), 0);
  EXPECT_TRUE(fs::is_empty(Temp()));
}

// The saver's test over the settings repaints everything without the solution
// path; closing the dialog must not bring back the part of the path it covered.
TEST_F(ScreenCopySession, AfterTheSaverClosingTheSettingsShowsTheRepaintedScreen) {
  Display().Key(kbEnter);
  Level('a', 100, 90);
  Display().Keys({Alt('L'), Plain('s')});  // the solution path
  OpenSettings();
  Display().Keys({Plain('d'), kbTab, kbTab, kbSpace});  // the saver's "~Test"
  Display().Wait(3000);
  Display().MouseMove(100, 100);
  Check([] { ASSERT_EQ(ModalDepth(), 1); });
  CloseAndExpectAFreshScreen(0);
  EXPECT_EQ(RunToTheEnd(), 0);
}

}  // namespace

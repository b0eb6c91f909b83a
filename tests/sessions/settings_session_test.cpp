// The game's "~Configurer..." as a player meets it, on the headless display, and
// the configuration file from one run to the next.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

#include "app/application.h"
#include "controls/message_box.h"
#include "game/main_body.h"
#include "platform/displays/headless/headless_display.h"
#include "platform/pc/dos.h"
#include "platform/graphics/graph.h"
#include "platform/displays/key_translation.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/runtime.h"
#include "platform/graphics/screen.h"
#include "settings/colors_dialog.h"
#include "settings/config_file.h"
#include "settings/config_location.h"
#include "sessions/session_support.h"
#include "settings/record/settings_record.h"
#include "settings/settings_unit.h"
#include "settings/system_dialog.h"
#include "settings/test_seams.h"
#include "support/headless_fixture.h"
#include "support/snapshot_folder.h"
#include "views/event.h"
#include "views/mouse.h"
#include "windows/button.h"

using namespace session;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Null both when no modal view runs and when the topmost one is of another type, such as the
// colours dialog or a message box, so a non-null result also proves that the system dialog is on
// top.
SystemDialog* Dialog() { return ModalStack != nullptr ? dynamic_cast<SystemDialog*>(ModalStack->Executed) : nullptr; }

// A test body only queues keys, waits and callbacks; they play when Run() starts the program.
// Plain statements after a queued step therefore run before it, and whatever the body reads from
// the session must wait until Run() returns.
class SettingsSession : public ProgramDirSession {
 protected:
  void SetUp() override {
    ProgramDirSession::SetUp();
    BeforeConfigReplace = nullptr;
  }
  void TearDown() override {
    // The hooks are globals and outlive the fixture, so a test that stops early would otherwise
    // hand its own to the next one.
    BeforeConfigCreate = nullptr;
    BeforeConfigReplace = nullptr;
    ProgramDirSession::TearDown();
  }
  fs::path ConfigFile() const { return dir_ / "qzlaby.CFG"; }
  // Past the welcome box, then "~Configurer..." from the game's menu.
  void OpenSettings() {
    Display().Key(kbEnter);
    Display().Wait(500);
    Display().Keys({Alt('L'), Plain('c')});
    Check([] {
      ASSERT_NE(Dialog(), nullptr);
      EXPECT_EQ(Dialog()->HelpContext, 9);
      EXPECT_EQ(Dialog()->MemoryHelp, 10);
      EXPECT_EQ(Dialog()->PrinterHelp, 0);
      EXPECT_EQ(Dialog()->ColorsHelp, 11);
    });
  }
  // A pixel of the application that no dialog covers, marked so that a repaint shows.
  static void Mark() { PutPixelAbsolute(20, 465, 13); }
  static bool Marked() { return TheScreen().Pixel(20, 465) == 13; }
  static void PutPixelAbsolute(int x, int y, int color) {
    // PutPixel counts from the current viewport, which the last drawing may have left on some
    // window; the full screen makes x and y the same absolute coordinates that Marked() reads.
    FullScreenViewport();
    PutPixel(x, y, color);
  }
  // Alt-X opens the confirmation and the letter answers Oui. Both keys are only queued, so this
  // comes last in a script, just before Run().
  void Quit() {
    Display().Key(kbAltX);
    Display().Key(Plain('o'));
  }
};

TEST_F(SettingsSession, OpenAndCancelChangesNothingAndRepaintsNothing) {
  OpenSettings();
  Check([] {
    Mark();
    Headless()->SaveSnapshot(SnapshotPath("session_settings.png"));
  });
  Display().Key(kbEsc);
  Check([] {
    EXPECT_EQ(ModalStack, nullptr);
    EXPECT_TRUE(Marked()) << "no repaint";
    EXPECT_FALSE(RedrawNeeded);
    EXPECT_EQ(Settings.BorderWidth, 2);
  });
  Quit();
  EXPECT_EQ(Run(), 0);
  EXPECT_FALSE(fs::exists(ConfigFile()));
}

TEST_F(SettingsSession, TheGamesDialogHasAideCouleursEnregistreAndAnnuleButNoImprimante) {
  OpenSettings();
  Check([] {
    SystemDialog* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    std::vector<std::string> row;
    for (View* view = dialog->First; view != nullptr; view = view->Next) {
      auto* button = dynamic_cast<Button*>(view);
      // Views keep absolute origins, so the dialog's origin and a fixed offset (23 down, 9 across)
      // come off to give places inside it. Only buttons at height 296 - 64 = 232 belong to the
      // row.
      if (button == nullptr || button->OriginY - dialog->OriginY - 23 != 296 - 64) continue;
      // Caption, x and command go into one string, "Aide 53 5" for instance, so a single
      // comparison checks all three and the order in the view list.
      row.push_back(std::string(StrView(button->Caption)) + " " + std::to_string(button->OriginX - dialog->OriginX - 9) +
                    " " + std::to_string(button->Command));
    }
    EXPECT_EQ(row, (std::vector<std::string>{"Aide 53 5", "Couleurs 143 95", "Enregistre 243 10", "Annule 343 11"}));
  });
  Display().Key(kbEsc);
  Quit();
  EXPECT_EQ(Run(), 0);
}

TEST_F(SettingsSession, AWindowTestThenCancelPutsTheBorderBackAndRepaintsAfterClosing) {
  OpenSettings();
  // Three steps up from the default border of 2 give 5; Tab then reaches the Test button and Space
  // presses it.
  Display().Keys({Plain('b'), kbUp, kbUp, kbUp, kbTab, kbSpace});  // border 5, its Test
  Check([] {
    EXPECT_EQ(Settings.BorderWidth, 5);
    // Marked only after the Test has taken effect, so what wipes the pixel later is the repaint
    // that follows the cancel.
    Mark();
  });
  Display().Key(kbEsc);
  Check([] {
    EXPECT_EQ(ModalStack, nullptr);
    EXPECT_EQ(Settings.BorderWidth, 2);
    EXPECT_TRUE(RedrawNeeded);
    EXPECT_FALSE(Marked()) << "repainted after the dialog closed";
  });
  Quit();
  EXPECT_EQ(Run(), 0);
}

TEST_F(SettingsSession, AMouseTestWithMainThenCancelRestoresThePointer) {
  OpenSettings();
  Display().Keys({Plain('s'), kbDown, kbDown, kbDown, kbEnter, kbTab, kbSpace});
  Check([] {
    EXPECT_EQ(CurrentCursor, 2);
    // Unlike the border's Test, this one changes only the live pointer and leaves the setting at
    // 0.
    EXPECT_EQ(Settings.MouseCursor, 0);
  });
  Display().Key(kbEsc);
  Check([] {
    EXPECT_EQ(ModalStack, nullptr);
    EXPECT_EQ(CurrentCursor, 0);
  });
  Quit();
  EXPECT_EQ(Run(), 0);
}

TEST_F(SettingsSession, ASaverTestLeavesTheSaverSpeed) {
  OpenSettings();
  Display().Keys({Plain('d'), kbPgUp, kbPgUp, kbTab, kbTab, kbSpace});  // speed 300, the saver's Test
  Display().Wait(3000);
  // The trial speed sits in Settings while the saver runs; the mouse move ends it, and 100 is back
  // before the dialog closes.
  Display().Call([] { EXPECT_EQ(Settings.SaverSpeed, 300); });
  Display().MouseMove(100, 100);
  Check([] {
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Settings.SaverSpeed, 100);
  });
  Display().Key(kbEsc);
  Quit();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Settings.SaverSpeed, 100);
}

TEST_F(SettingsSession, SaveWithADelayOfOneWritesFortyBytesAndSetsSixtySeconds) {
  OpenSettings();
  Display().Keys({Plain('l'), kbHome, Plain('g')});
  Check([this] {
    EXPECT_EQ(ModalStack, nullptr);
    const Bytes file = ReadBytes(ConfigFile());
    ASSERT_EQ(file.size(), 40u);
    // The delay is stored low byte first in bytes 3 and 4; the shift binds tighter than the |, so
    // bytes 1, 0 read as 1.
    EXPECT_EQ(file[3] | file[4] << 8, 1);
    // The file holds minutes and Settings holds seconds: 1 becomes 60, just as 3 becomes 180 in
    // the last test.
    EXPECT_EQ(Settings.SaverDelay, 60);
  });
  Quit();
  EXPECT_EQ(Run(), 0);
}

TEST_F(SettingsSession, AColoursTestRepaintsEveryWindow) {
  OpenSettings();
  Display().Key(Plain('c'));
  Check([] { ASSERT_NE(dynamic_cast<ColorsDialog*>(ModalStack->Executed), nullptr); });
  Display().Keys({kbTab, kbHome, kbUp, kbUp, kbUp, Plain('t')});  // window colour 3
  Check([] {
    EXPECT_EQ(Settings.WindowColor, 3);
    auto* colors = dynamic_cast<ColorsDialog*>(ModalStack->Executed);
    ASSERT_NE(colors, nullptr);
    SystemDialog* system = dynamic_cast<SystemDialog*>(ModalStack->Previous->Executed);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(TheScreen().Pixel(colors->OriginX + 30, colors->OriginY + colors->Height - 10), 3);
    EXPECT_EQ(TheScreen().Pixel(system->OriginX + 30, system->OriginY + system->Height - 10), 3);
    // Two dialog pixels would not show that the windows behind were repainted too; a large count
    // over the whole screen does.
    EXPECT_GT(ColorCount(3), 50000) << "the game's own windows and the maze's floor";
    Headless()->SaveSnapshot(SnapshotPath("session_colors_test.png"));
  });
  Display().Key(kbEsc);  // the colours dialog: the colours come back
  Check([] {
    EXPECT_EQ(Settings.WindowColor, 7);
    EXPECT_LT(ColorCount(3), 100);
  });
  Display().Key(kbEsc);
  Quit();
  EXPECT_EQ(Run(), 0);
}

// What one run saves, the next one reads before it draws anything.
TEST_F(SettingsSession, ARestartReadsTheSavedFileBeforeTheFirstDrawing) {
  OpenSettings();
  Display().Key(Plain('c'));
  Display().Wait(500);
  Display().Keys({kbTab, kbHome, kbUp, kbUp, kbUp, Plain('o')});  // window colour 3, Ok
  Display().Wait(500);
  Display().Keys({Plain('n'), kbSpace, Plain('g')});  // inner relief, Enregistre
  Quit();
  EXPECT_EQ(Run(), 0);
  const Bytes file = ReadBytes(ConfigFile());
  ASSERT_EQ(file.size(), 40u);
  EXPECT_EQ(file[32], 3);
  EXPECT_EQ(file[14], 1);

  // Both runs share one process, so the first run's values would still be in memory. Clearing
  // Settings and the record leaves the file as the only source of the 3 and the 1 checked below.
  ResetSettings();
  ConfigRecord = {};
  Display().Reset();
  Display().Call([] {
    EXPECT_EQ(Settings.WindowColor, 3);
    EXPECT_EQ(Settings.ReliefInside, 1);
    // The first drawing already in the loaded colour: the application behind the welcome box.
    EXPECT_EQ(TheScreen().Pixel(20, 465), 3);
    EXPECT_GT(ColorCount(3), 50000);
    Headless()->SaveSnapshot(SnapshotPath("session_restart.png"));
  });
  Display().Key(kbEnter);
  Quit();
  EXPECT_EQ(Run(), 0);
}

// The hook puts a directory at each name the save is about to create, so opening a file there
// fails while the earlier configuration stays untouched.
TEST_F(SettingsSession, AFailedSaveShowsTheErrorBoxAndKeepsTheOldFile) {
  OpenSettings();
  Display().Key(Plain('g'));  // a first save, which works
  Display().Wait(500);
  // The new file cannot be made, under any name.
  Display().Call([] { BeforeConfigCreate = [](const std::string& name) { fs::create_directory(name); }; });
  Display().Keys({Alt('L'), Plain('c')});
  Display().Wait(500);
  Display().Keys({Plain('l'), kbHome, Plain('g')});
  // Captured by reference: it lives in this body until Run() returns, so one callback can fill it
  // and a later one compare.
  Bytes old;
  Display().Call([&] { old = ReadBytes(ConfigFile()); });
  Check([] {
    ASSERT_NE(ModalStack, nullptr);
    auto* box = dynamic_cast<MessageBox*>(ModalStack->Executed);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(StrView(box->Title), "Erreur");
    EXPECT_EQ(ModalStack->Previous, nullptr) << "after the dialog closed";
    Headless()->SaveSnapshot(SnapshotPath("session_save_error.png"));
  });
  Display().Key(kbEnter);
  Check([&] {
    BeforeConfigCreate = nullptr;
    EXPECT_EQ(ModalStack, nullptr);
    EXPECT_EQ(Settings.SaverDelay, 60) << "applied anyway";
    EXPECT_EQ(ReadBytes(ConfigFile()), old);
    EXPECT_EQ(old.size(), 40u);
    EXPECT_EQ(old[3], 3) << "the first save's delay";
  });
  Quit();
  EXPECT_EQ(Run(), 0);
}

// The disk as a program that ended between writing the new file and putting it in
// place would leave it: copied at that very moment, then started from.
fs::path frozen_dir;
// Called through BeforeConfigReplace, when the new file is complete and the old one still holds
// its name. It can run once per folder: fs::copy does not overwrite and throws on a file that
// exists.
void FreezeDisk() {
  fs::create_directory(frozen_dir);
  // frozen_dir lies inside the folder being listed; taking regular files only keeps it from being
  // copied into itself.
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(ConfigFileName()).parent_path()))
    if (entry.is_regular_file()) fs::copy(entry.path(), frozen_dir / entry.path().filename());
}

TEST_F(SettingsSession, AProgramEndBetweenWritingAndReplacingKeepsTheOldFile) {
  frozen_dir = dir_ / "frozen";
  OpenSettings();
  Display().Key(Plain('g'));
  Display().Wait(500);
  Display().Call([] { BeforeConfigReplace = FreezeDisk; });
  Display().Keys({Alt('L'), Plain('c')});
  Display().Wait(500);
  Display().Keys({Plain('l'), kbHome, Plain('g')});
  Bytes old;
  Display().Call([&] { old = ReadBytes(ConfigFile()); });
  Quit();
  EXPECT_EQ(Run(), 0);
  // Cleared before the second session, whose save would otherwise copy the frozen folder onto
  // itself.
  BeforeConfigReplace = nullptr;
  ASSERT_EQ(old.size(), 40u);
  EXPECT_EQ(old[3], 3);
  EXPECT_EQ(ReadBytes(frozen_dir / "qzlaby.CFG"), old) << "the old file, whole, until the new one replaces it";
  // The name carries the process id. Both sessions run in this process, so the same name serves
  // for the check after the second save.
  const std::string fresh = "qzlaby.CF$" + std::to_string(getpid());  // the saving program's own
  EXPECT_EQ(ReadBytes(frozen_dir / fresh).size(), 40u) << "the new one complete beside it";
  EXPECT_EQ(ReadBytes(ConfigFile())[3], 1) << "the save that was not cut short";
  // A start on the disk as the interruption left it reads the old file.
  SetProgramPath((frozen_dir / "qzlaby").string());
  ResetSettings();
  Display().Reset();
  Display().Call([fresh] {
    EXPECT_EQ(Settings.SaverDelay, 180);
    EXPECT_FALSE(fs::exists(frozen_dir / fresh)) << "the leftover is gone at start-up";
  });
  Display().Key(kbEnter);
  Display().Wait(500);
  Display().Keys({Alt('L'), Plain('c')});  // and its next save goes as any other
  Display().Wait(500);
  Display().Key(Plain('g'));
  Quit();
  EXPECT_EQ(Run(), 0);
  EXPECT_FALSE(fs::exists(frozen_dir / fresh));
  EXPECT_EQ(ReadBytes(frozen_dir / "qzlaby.CFG").size(), 40u);
}

}  // namespace

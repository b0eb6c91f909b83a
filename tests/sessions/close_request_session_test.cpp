// Closing the game's window as a player does, with boxes open: the welcome box, a
// settings dialog, help over it, or none. The open boxes are cancelled as Esc
// would cancel them, then the quit question comes, as Alt+X brings it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/application.h"
#include "controls/message_box.h"
#include "game/main_body.h"
#include "platform/display.h"
#include "platform/displays/headless/headless_display.h"
#include "platform/graphics/cp437.h"
#include "platform/pc/dos.h"
#include "platform/pc/runtime.h"
#include "sessions/session_support.h"
#include "settings/record/settings_record.h"
#include "settings/system_dialog.h"
#include "support/headless_fixture.h"
#include "windows/static_text.h"

using namespace session;

namespace {

namespace fs = std::filesystem;

// The quit question is the one box open.
void ExpectTheQuitQuestionAlone() {
  ASSERT_EQ(ModalDepth(), 1);
  auto* box = dynamic_cast<MessageBox*>(ModalStack->Executed);
  ASSERT_NE(box, nullptr) << "on top: " << TopTitle();
  EXPECT_EQ(TopTitle(), "Confirmer");
  std::string text;
  for (View* view = box->First; view != nullptr; view = view->Next)
    if (auto* line = dynamic_cast<StaticText*>(view)) text = StrView(line->Text);
  EXPECT_NE(text.find("Etes-vous sûr de vouloir quitter le labyrinthe ?"_cp), std::string::npos) << text;
  EXPECT_FALSE(CloseRequested()) << "taken by the main loop";
}

class CloseRequestSession : public ProgramDirSession {
 protected:
  void OpenSettings() {
    Display().Key(kbEnter);
    Display().Wait(500);
    Display().Keys({Alt('L'), Plain('c')});
    Check([] { ASSERT_EQ(TopTitle(), "Paramètres de contrôle du système"_cp); });
  }
  // Closes the window; the quit question is then the one box open.
  void CloseTheWindow() {
    Display().RequestClose();
    Check(ExpectTheQuitQuestionAlone);
  }
};

TEST_F(CloseRequestSession, OverTheWelcomeBoxThenOui) {
  Check([] { ASSERT_EQ(TopTitle(), "Information"); });
  CloseTheWindow();
  Display().Key(Plain('o'));
  EXPECT_EQ(Run(), 0);
}

TEST_F(CloseRequestSession, OnTheMainScreenThenNonAndTheGameGoesOn) {
  Display().Key(kbEnter);
  Check([] { ASSERT_EQ(ModalStack, nullptr); });
  CloseTheWindow();
  Display().Key(Plain('n'));
  Check([] {
    EXPECT_EQ(ModalStack, nullptr);
    EXPECT_NE(TheApplication->State & stActive, 0);
  });
  Display().Key(kbRight);  // still playing
  Display().Key(kbAltX);
  Display().Key(Plain('o'));
  EXPECT_EQ(Run(), 0);
}

// The settings dialog is cancelled as "~Annule" would: a tried border goes back.
TEST_F(CloseRequestSession, OverASettingsDialogCancelsItThenAsks) {
  OpenSettings();
  Display().Keys({Plain('b'), kbUp, kbUp, kbUp, kbTab, kbSpace});  // border 5, its Test
  Check([] { ASSERT_EQ(Settings.BorderWidth, 5); });
  CloseTheWindow();
  Check([] { EXPECT_EQ(Settings.BorderWidth, 2); });
  Display().Key(Plain('n'));
  Check([] { EXPECT_EQ(ModalStack, nullptr); });
  Display().Key(kbAltX);
  Display().Key(Plain('o'));
  EXPECT_EQ(Run(), 0);
  EXPECT_FALSE(fs::exists(dir_ / "qzlaby.CFG")) << "nothing saved";
}

TEST_F(CloseRequestSession, OverHelpOverASettingsDialogCancelsBothThenAsks) {
  OpenSettings();
  Display().Key(kbF1);
  Check([] {
    ASSERT_EQ(ModalDepth(), 2);
    ASSERT_NE(OpenHelp(), nullptr);
  });
  CloseTheWindow();
  Display().Key(Plain('o'));
  EXPECT_EQ(Run(), 0);
}

TEST_F(CloseRequestSession, OverHelpFromTheMainScreenThenOui) {
  Display().Key(kbEnter);
  Display().Key(kbF1);
  Check([] { ASSERT_NE(OpenHelp(), nullptr); });
  CloseTheWindow();
  Display().Key(Plain('o'));
  EXPECT_EQ(Run(), 0);
}

TEST_F(CloseRequestSession, TwiceOverTheQuestionAsksAgain) {
  Display().Key(kbEnter);
  CloseTheWindow();
  CloseTheWindow();  // the question cancelled, then asked anew
  Display().Key(Plain('o'));
  EXPECT_EQ(Run(), 0);
}

}  // namespace

// Help as the player meets it in the whole game, on the headless display.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "controls/message_box.h"
#include "game/main_body.h"
#include "game/maze.h"
#include "game/maze_application.h"
#include "help/reader/help_file.h"
#include "help/reader/help_topic.h"
#include "help/help_window.h"
#include "platform/pc/clock.h"
#include "platform/graphics/cp437.h"
#include "platform/displays/headless/headless_display.h"
#include "platform/pc/dos.h"
#include "platform/displays/key_translation.h"
#include "platform/pc/runtime.h"
#include "platform/graphics/screen.h"
#include "sessions/session_support.h"
#include "storage/file_storage.h"
#include "support/headless_fixture.h"
#include "support/snapshot_folder.h"
#include "views/event.h"
#include "windows/button.h"
#include "windows/static_text.h"

using namespace session;

namespace {

// Where the help window stands on a 640 x 480 screen: 545 x 374 pixels centred
// (the scroll bar then widens it by 10).
constexpr int kHelpLeft = 47, kHelpTop = 52;

struct LinkPoint {
  uint16_t ref;
  int x, y;
};

// The index reference that leads to this context, and a screen point on its first
// character with the index shown from its top.
LinkPoint IndexLinkTo(int context) {
  HelpFile file(new FileStorage(BUILD_DIR "/qzlaby.HLP", dosOpenRead, 0));
  std::unique_ptr<HelpTopic> topic(LoadTopic(file, 3));
  SetWidth(*topic, 64);
  for (uint16_t i = 1; i <= topic->RefCount; ++i) {
    const RefPlace place = RefPosition(*topic, i);
    if (place.Target == context)
      return {i, kHelpLeft + 16 + 8 * place.Column + 3, kHelpTop + 30 + 10 * (place.Line - 1) + 5};
  }
  ADD_FAILURE() << "no link to " << context;
  return {0, 0, 0};
}

class HelpSession : public HeadlessSession {
 protected:
  // Past the welcome box, then the script, then a confirmed quit.
  void Play(std::function<void(HeadlessDisplay&)> script) {
    HeadlessDisplay& d = Display();
    d.Key(kbEnter);
    Check([] { ASSERT_NE(static_cast<MazeApplication*>(TheApplication)->TheMaze, nullptr); });
    script(d);
    Check([] { EXPECT_EQ(ModalStack, nullptr); });
    QuitWithOui();
  }
};

TEST_F(HelpSession, F1OnTheMainScreenShowsTheGeneralPageAndEscClosesIt) {
  Play([](HeadlessDisplay& d) {
    d.Key(kbF1);
    Check([] {
      ExpectPageNow(2);
      HelpWindow* help = OpenHelp();
      ASSERT_NE(help, nullptr);
      EXPECT_TRUE(TheApplication->HelpBusy);
      EXPECT_TRUE(help->BackButton->State & stDisabled);
      Headless()->SaveSnapshot(SnapshotPath("help_session_general.png"));
    });
    // F1 again inside the window goes to its "Aide" button: the help on help.
    d.Key(kbF1);
    Check([] {
      ExpectPageNow(4);
      EXPECT_FALSE(OpenHelp()->BackButton->State & stDisabled);
    });
    d.Key(kbEsc);
    Check([] { EXPECT_FALSE(TheApplication->HelpBusy); });
  });
}

TEST_F(HelpSession, TheIndexLinksWithTabAndEnterAndWithADoubleClickAndRetourComesBack) {
  const LinkPoint quit = IndexLinkTo(7);
  Play([&quit](HeadlessDisplay& d) {
    d.Key(kbF1);
    d.Key(Alt('I'));  // the "Index" button
    Check([] {
      ExpectPageNow(3);
      HelpWindow* help = OpenHelp();
      ASSERT_NE(help, nullptr);
      EXPECT_EQ(help->Selected, 1);
      Headless()->SaveSnapshot(SnapshotPath("help_session_index.png"));
    });
    // Tab twice: the third link, "Aide sur l'aide"; Enter follows it.
    d.Keys({kbTab, kbTab});
    Check([] { EXPECT_EQ(OpenHelp()->Topic->Ref(OpenHelp()->Selected).Target, 4); });
    d.Key(kbEnter);
    Check([] { ExpectPageNow(4); });
    // Retour: back to the page help was opened on, and disabled again there.
    d.Key(Alt('R'));
    Check([] {
      ExpectPageNow(2);
      EXPECT_TRUE(OpenHelp()->BackButton->State & stDisabled);
    });
    d.Key(Alt('I'));
    // A double click on "Quitter le jeu" opens page 7; one click only selects.
    d.Click(quit.x, quit.y);
    Check([&quit] {
      ExpectPageNow(3);
      EXPECT_EQ(OpenHelp()->OriginX, kHelpLeft);
      EXPECT_EQ(OpenHelp()->OriginY, kHelpTop);
      EXPECT_EQ(OpenHelp()->Selected, quit.ref);
    });
    d.Click(quit.x, quit.y);
    Check([] {
      ExpectPageNow(7);
      EXPECT_FALSE(OpenHelp()->BackButton->State & stDisabled);
    });
    d.Key(kbEsc);
  });
}

TEST_F(HelpSession, F1InTheCustomSizeDialogShowsItsPage) {
  Play([](HeadlessDisplay& d) {
    d.Keys({Alt('V'), Plain('p')});
    d.Key(kbF1);
    Check([] {
      ExpectPageNow(12);
      ASSERT_NE(ModalStack->Previous, nullptr);  // over the dialog
    });
    d.Key(kbEsc);
    // The size error box has its "Aide" too. (F1 left the focus on the dialog's
    // "Aide" button: the width's label takes it back to the field.)
    d.Keys({Alt('L'), kbBackspace, kbBackspace, Plain('9'), kbEnter});
    d.Key(Alt('D'));
    Check([] { ExpectPageNow(12); });
    d.Key(kbEsc);
    d.Key(Alt('K'));  // the error box's "OK" (Enter would press the focused "Aide")
    d.Key(kbEsc);    // the dialog
  });
}

TEST_F(HelpSession, AideInTheWinBoxShowsItsPage) {
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);
  // The way out is known once the maze is there; what follows is appended then.
  Check([&d] {
    for (uint16_t key : WayOut(*static_cast<MazeApplication*>(TheApplication)->TheMaze)) d.Key(key);
    d.Wait(1000);     // past the signal tone
    d.Key(Alt('D'));  // "Ai~de"
    d.Wait(500);
    d.Call([] {
      ExpectPageNow(13);
      ASSERT_NE(ModalStack->Previous, nullptr);
      EXPECT_NE(dynamic_cast<MessageBox*>(ModalStack->Previous->Executed), nullptr);
    });
    d.Key(kbEsc);
    d.Key(Alt('N'));
    d.Wait(500);
    d.Call([] { EXPECT_EQ(ModalStack, nullptr); });
    d.Key(kbAltX);
    d.Key(Plain('o'));
  });
  EXPECT_EQ(RunForTest(MazeMainBody), 0);
  EXPECT_TRUE(d.ScriptDone());
}

TEST_F(HelpSession, ThePanelButtonAndEachMenuEntryOpenTheirPages) {
  Play([](HeadlessDisplay& d) {
    // The panel's "Aide" button, by mouse: its top left corner is at (541, 32).
    constexpr int x = 541 + 20, y = 32 + 20;
    Check([] {
      bool on_aide = false;
      for (View* view = TheApplication->First; view != nullptr; view = view->Next)
        if (auto* panel = dynamic_cast<Group*>(view); panel != nullptr && panel->HelpContext == 2)
          on_aide = panel->First->ContainsPoint(x, y) &&
                    StrView(static_cast<Button*>(panel->First)->Caption) == "Aide";
      EXPECT_TRUE(on_aide);
    });
    d.Click(x, y);
    Check([] { ExpectPageNow(2); });
    d.Key(kbEsc);
    struct Entry {
      char letter;
      int page;
    };
    for (const Entry& entry : {Entry{'a', 4}, Entry{'g', 2}, Entry{'i', 3}}) {
      d.Keys({Alt('I'), Plain(entry.letter)});
      Check([entry] {
        ExpectPageNow(entry.page);
        HelpWindow* help = OpenHelp();
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->FirstContext, entry.page);
      });
      d.Key(kbEsc);
    }
  });
}

TEST_F(HelpSession, TheWelcomeQuitAndAboutBoxesAskForTheirPages) {
  HeadlessDisplay& d = Display();
  // "Ai~de" leaves the focus on itself: the boxes are then closed by their letters.
  d.Key(Alt('D'));
  Check([] { ExpectPageNow(1); });
  d.Keys({kbEsc, Alt('K')});
  d.Key(kbAltX);
  d.Key(Alt('D'));
  Check([] { ExpectPageNow(7); });
  d.Keys({kbEsc, Alt('N')});
  d.Keys({Alt('I'), Plain('p')});
  d.Key(Alt('D'));
  Check([] { ExpectPageNow(16); });
  d.Keys({kbEsc, Alt('K')});
  Check([] { EXPECT_EQ(ModalStack, nullptr); });
  QuitWithOui();
}

TEST_F(HelpSession, TheSettingsDialogsAskForTheirPages) {
  Play([](HeadlessDisplay& d) {
    d.Keys({Alt('L'), Plain('c')});  // "~Configurer..."
    d.Key(kbF1);
    Check([] { ExpectPageNow(9); });
    d.Key(kbEsc);
    d.Key(Alt('R'));  // "~Ressources mémoires"
    d.Key(kbF1);
    Check([] { ExpectPageNow(10); });
    d.Keys({kbEsc, kbEsc});
    d.Key(Alt('C'));  // "~Couleurs"
    d.Key(kbF1);
    Check([] { ExpectPageNow(11); });
    d.Keys({kbEsc, kbEsc, kbEsc});
  });
}

TEST_F(HelpSession, AMissingHelpFileShowsTheErrorBoxAndTheGameGoesOn) {
  // The program in a directory of its own, no help file beside it or along PATH.
  const ScratchFolder dir("labyrinthe-no-help");
  ASSERT_FALSE(dir.path().empty());
  const ScopedWorkingDirectory cwd(dir.path());
  const ScopedEnv path("PATH", dir.path());
  SetProgramPath((dir / "qzlaby").string());
  Play([](HeadlessDisplay& d) {
    Check([] { EXPECT_TRUE(TheApplication->HelpFileName.empty()); });
    for (int time = 0; time < 2; ++time) {
      d.Key(kbF1);
      Check([] {
        ASSERT_NE(ModalStack, nullptr);
        auto* box = dynamic_cast<MessageBox*>(ModalStack->Executed);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(StrView(box->Title), "Erreur");
        std::string text;
        for (View* view = box->First; view != nullptr; view = view->Next)
          if (auto* line = dynamic_cast<StaticText*>(view)) text = std::string(StrView(line->Text));
        EXPECT_EQ(text, "Impossible d'ouvrir le fichier d'aide.");
        EXPECT_EQ(OpenHelp(), nullptr);
      });
      d.Key(kbEnter);
      Check([] {
        EXPECT_EQ(ModalStack, nullptr);
        EXPECT_FALSE(TheApplication->HelpBusy);
      });
    }
    // The game goes on: a move still moves.
    d.Key(kbRight);
    Check([] { EXPECT_EQ(static_cast<MazeApplication*>(TheApplication)->TheMaze->PlayerX, 3); });
  });
  SetProgramPath("qzlaby");
}

}  // namespace

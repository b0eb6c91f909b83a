// One long session through everything the game offers, by keyboard and mouse:
// every menu entry, the panel's buttons, the dialogs with their help key, help
// pages with a link followed and the way back, the settings dialogs with their
// tests and a save, the screen saver over the main
// screen and over a dialog, a win and the quit. Run
// in the sanitizer build, it is the whole program's memory check.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "app/application.h"
#include "controls/input_line.h"
#include "help/reader/help_file.h"
#include "help/reader/help_topic.h"
#include "help/help_window.h"
#include "storage/file_storage.h"
#include "controls/menu.h"
#include "controls/message_box.h"
#include "game/main_body.h"
#include "platform/displays/headless/headless_display.h"
#include "platform/graphics/cp437.h"
#include "platform/pc/heap.h"
#include "platform/pc/runtime.h"
#include "platform/graphics/screen.h"
#include "sessions/session_support.h"
#include "settings/config_file.h"
#include "settings/config_location.h"
#include "settings/settings_commands.h"
#include "settings/record/settings_record.h"
#include "settings/system_dialog.h"
#include "support/headless_fixture.h"
#include "support/snapshot_folder.h"
#include "windows/icon_button.h"

using namespace session;

namespace {

// The pixels a view covers.
std::vector<uint8_t> Area(const View& view) {
  std::vector<uint8_t> pixels;
  for (int y = view.OriginY; y <= view.OriginY + view.Height; ++y)
    for (int x = view.OriginX; x <= view.OriginX + view.Width; ++x) pixels.push_back(TheScreen().Pixel(x, y));
  return pixels;
}

std::vector<uint8_t> WholeScreen() {
  const Screen& s = TheScreen();
  return {s.Data(), s.Data() + size_t(s.Width()) * size_t(s.Height())};
}

bool ScreenBlackButLines() { return ColorCount(0) > TheScreen().Width() * TheScreen().Height() * 9 / 10; }

// The centre of the panel's icon button with this caption.
std::pair<int, int> PanelButton(std::string_view caption) {
  for (View* view = TheApplication->First; view != nullptr; view = view->Next)
    if (auto* panel = dynamic_cast<FramedGroup*>(view))
      for (View* sub = panel->First; sub != nullptr; sub = sub->Next)
        if (auto* button = dynamic_cast<IconButton*>(sub); button != nullptr && StrView(button->Caption) == caption)
          return {button->OriginX + (button->Width + 1) / 2, button->OriginY + (button->Height + 1) / 2};
  ADD_FAILURE() << "no panel button " << caption;
  return {0, 0};
}

HeadlessDisplay& D() { return *Headless(); }

// Clicks the centre of the button with this command in the dialog on top.
void ClickTopButton(uint16_t command) {
  ASSERT_NE(ModalStack, nullptr);
  auto* dialog = dynamic_cast<Group*>(ModalStack->Executed);
  ASSERT_NE(dialog, nullptr);
  for (View* view = dialog->First; view != nullptr; view = view->Next)
    if (auto* button = dynamic_cast<Button*>(view); button != nullptr && button->Command == command) {
      D().Click(button->OriginX + button->Width / 2, button->OriginY + button->Height / 2);
      return;
    }
  ADD_FAILURE() << "no button for command " << command << " in " << TopTitle();
}

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class WholeSession : public HeadlessSession {
 protected:
  void ExpectTop(const std::string& title) {
    Check([title] { EXPECT_EQ(TopTitle(), title); });
  }
  void ExpectPage(int context) {
    Check([context] { ExpectPageNow(context); });
  }
  void ExpectMainScreen() {
    Check([] {
      EXPECT_EQ(ModalStack, nullptr);
      EXPECT_EQ(OpenMenuBoxes(), 0);
    });
  }
  // Clicks where the panel shows this button on a 640 x 480 screen.
  void ClickPanel(const char* caption) {
    const int y = caption == std::string_view("Aide")      ? 60
                  : caption == std::string_view("Nouveau")  ? 118
                  : caption == std::string_view("Solution") ? 176
                                                            : 234;
    D().Call([caption, y] { EXPECT_EQ(PanelButton(caption), std::make_pair(582, y)) << caption; });
    D().Click(582, y);
  }
  // Steps that need the live screen (where a button lies): each stage runs, and
  // appends its steps, once the steps before it have been taken and have settled.
  void Stage(std::function<void()> fn) { stages_.push_back(std::move(fn)); }
  void RunStages() {
    D().Wait(500);
    D().Call([this] { NextStage(); });
  }
  void NextStage() {
    if (stages_.empty()) return;
    std::function<void()> fn = std::move(stages_.front());
    stages_.pop_front();
    fn();
    if (!stages_.empty()) RunStages();
  }
  std::vector<uint8_t> grid_;
  std::deque<std::function<void()>> stages_;
};

TEST_F(WholeSession, EveryMenuEntryDialogSaverWinAndQuit) {
  HeadlessDisplay& d = D();
  const uint32_t heap_before = HeapUsed();
  // The welcome box, its help key, then into the game.
  ExpectTop("Information");
  d.Key(kbF1);
  ExpectPage(1);
  d.Key(kbEsc);
  ExpectTop("Information");
  d.Key(Plain('k'));  // the help key left the focus on "Aide": OK by its letter
  Check([] {
    ASSERT_NE(TheMaze(), nullptr);
    Headless()->SaveSnapshot(SnapshotPath("whole_main.png"));
  });
  ExpectMainScreen();

  // "Labyrinthe": opened with the mouse on its title, then each entry.
  d.Click(30, 30);
  Check([] { EXPECT_EQ(OpenMenuBoxes(), 1); });
  d.Key(kbEsc);
  d.Key(kbEsc);
  ExpectMainScreen();
  Check([this] { grid_ = GridOf(*TheMaze()); });
  d.Keys({Alt('L'), Plain('n')});
  Check([this] { EXPECT_NE(GridOf(*TheMaze()), grid_); });
  d.Keys({Alt('L'), Plain('s')});
  Check([] { EXPECT_GT(ColorCount(9), 100); });
  // "~Configurer..." needs the live screen to find its buttons: it comes in the stages below.

  // "Niveaux": every level, then the custom size.
  EveryLevel();
  d.Keys({Alt('V'), Plain('p')});
  ExpectTop("Personnalisé..."_cp);
  d.Key(kbF1);  // help on the dialog
  ExpectPage(12);
  d.Key(kbEsc);
  ExpectTop("Personnalisé..."_cp);
  d.Keys({Alt('L'), kbBackspace, kbBackspace, kbBackspace, Plain('9'), kbEnter});
  ExpectTop("Erreur");
  d.Key(kbEnter);
  ExpectTop("Personnalisé..."_cp);
  d.Key(kbEsc);
  Check([] {
    EXPECT_EQ(ModalStack, nullptr);
    EXPECT_EQ(TheMaze()->MazeWidth, 100);
  });
  d.Keys({Alt('V'), Plain('p')});
  ExpectTop("Personnalisé..."_cp);
  d.Keys({kbBackspace, kbBackspace, kbBackspace, Plain('1'), Plain('5'), kbTab, kbBackspace, kbBackspace,
          Plain('1'), Plain('2'), kbEnter});
  Check([] {
    EXPECT_EQ(ModalStack, nullptr);
    EXPECT_EQ(TheMaze()->MazeWidth, 15);
    EXPECT_EQ(TheMaze()->MazeHeight, 12);
  });

  // "Aide": the about box and the three help entries.
  d.Keys({Alt('I'), Plain('p')});
  ExpectTop("Information");
  d.Key(kbEnter);
  // The help pages: help on help, the general page, the index with a link
  // followed by Tab and Enter and the way back, each closed with Esc.
  int target = 0;  // of the index's second link; lives until the script has run
  for (auto [letter, context] : {std::pair{'a', 4}, {'g', 2}, {'i', 3}}) {
    d.Keys({Alt('I'), Plain(letter)});
    ExpectPage(context);
    if (context == 3) {
      Check([&target] {
        HelpWindow* help = OpenHelp();
        ASSERT_NE(help, nullptr);
        ASSERT_GE(help->Topic->RefCount, 2);
        target = help->Topic->Ref(2).Target;
      });
      d.Keys({kbTab, kbEnter});
      Check([&target] {
        HelpWindow* help = OpenHelp();
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(GetLine(*help->Topic, 1), Heading(target));
        EXPECT_FALSE(help->BackButton->State & stDisabled);
      });
      d.Key(Alt('R'));  // "Retour"
      ExpectPage(3);
    }
    d.Key(kbEsc);
    ExpectMainScreen();
  }

  // The panel's buttons, with the mouse.
  int blue = 0;
  Check([&] { blue = ColorCount(9); });
  ClickPanel("Solution");
  Check([&] { EXPECT_GT(ColorCount(9), blue + 50); });
  ClickPanel("Aide");
  ExpectPage(2);
  d.Key(kbEsc);
  ExpectMainScreen();
  Check([this] { grid_ = GridOf(*TheMaze()); });
  ClickPanel("Nouveau");
  Check([this, &blue] {
    EXPECT_NE(GridOf(*TheMaze()), grid_);
    EXPECT_EQ(ColorCount(9), blue);
  });

  // The screen saver over the main screen: a key ends it and the screen comes
  // back as it was (the key, up against the top wall, moves nothing).
  std::vector<uint8_t> before;
  Check([&] { before = WholeScreen(); });
  d.Wait(200 * 1000);
  d.Call([] { EXPECT_TRUE(ScreenBlackButLines()); });
  d.Key(kbUp);
  Check([&] {
    EXPECT_EQ(ModalStack, nullptr);
    EXPECT_TRUE(WholeScreen() == before) << "screen not drawn again after the saver";
  });
  // ... and over a dialog, which is drawn again on top.
  d.Keys({Alt('I'), Plain('p')});
  Check([&] { before = Area(*ModalStack->Executed); });
  d.Wait(200 * 1000);
  d.Call([] { EXPECT_TRUE(ScreenBlackButLines()); });
  d.MouseMove(320, 100);
  Check([&] {
    EXPECT_EQ(TopTitle(), "Information");
    EXPECT_TRUE(Area(*ModalStack->Executed) == before) << "dialog not drawn again after the saver";
  });
  d.Key(kbEnter);
  ExpectMainScreen();

  // "Configurer...": the system settings dialog, with the memory report, the
  // colours dialog, the three tests, a change saved and a cancelled second visit.
  const std::string system_title = "Paramètres de contrôle du système"_cp;
  Stage([] { D().Keys({Alt('L'), Plain('c')}); });
  Stage([=] {
    EXPECT_EQ(TopTitle(), system_title);
    D().Key(kbF1);  // help on the dialog
    D().Wait(500);
    D().Call([] { ExpectPageNow(9); });
    D().Key(kbEsc);
  });
  Stage([=] {
    EXPECT_EQ(TopTitle(), system_title);
    ClickTopButton(cmMemoryReport);
  });
  Stage([] {
    EXPECT_EQ(TopTitle(), "Ressources mémoires utilisées"_cp);
    EXPECT_EQ(ModalDepth(), 2);
    D().Key(kbEnter);
  });
  Stage([=] {
    EXPECT_EQ(TopTitle(), system_title);
    ClickTopButton(cmColors);
  });
  Stage([] {
    EXPECT_EQ(TopTitle(), "Définition des couleurs"_cp);
    ClickTopButton(cmColorTest);
  });
  Stage([] {
    EXPECT_EQ(TopTitle(), "Définition des couleurs"_cp);
    D().Key(kbEsc);
  });
  Stage([=] {
    EXPECT_EQ(TopTitle(), system_title);
    EXPECT_EQ(Settings.TitleBarColor, 1);
    ClickTopButton(cmSaverTest);
    D().Wait(1000);
    D().Call([] { EXPECT_TRUE(ScreenBlackButLines()); });
    D().MouseMove(10, 10);
  });
  Stage([=] {
    EXPECT_EQ(TopTitle(), system_title);
    EXPECT_FALSE(ScreenBlackButLines());
    auto* dialog = dynamic_cast<SystemDialog*>(ModalStack->Executed);
    ASSERT_NE(dialog, nullptr);
    D().Click(dialog->ReliefInside->OriginX + 8, dialog->ReliefInside->OriginY + 8);
  });
  Stage([] {
    auto* dialog = dynamic_cast<SystemDialog*>(ModalStack->Executed);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->ReliefInside->Ticked, 1);
    EXPECT_EQ(Settings.ReliefInside, 0);  // not before its test
    ClickTopButton(cmWindowTest);
  });
  Stage([] {
    EXPECT_EQ(Settings.ReliefInside, 1);
    ClickTopButton(cmMouseTest);
  });
  Stage([] { ClickTopButton(cmdOk); });
  std::vector<uint8_t> saved;
  Stage([&saved] {
    EXPECT_EQ(ModalStack, nullptr);
    EXPECT_EQ(Settings.ReliefInside, 1);
    saved = FileBytes(ConfigFileName());
    ASSERT_EQ(saved.size(), 40u) << ConfigFileName();
    EXPECT_EQ(saved[14], 1);  // inner relief
    D().Keys({Alt('L'), Plain('c')});
  });
  Stage([=] {
    EXPECT_EQ(TopTitle(), system_title);
    ClickTopButton(cmdCancel);
  });
  Stage([&saved] {
    EXPECT_EQ(ModalStack, nullptr);
    EXPECT_EQ(FileBytes(ConfigFileName()), saved);
  });

  // A win, and a new maze.
  Stage([this] {
    grid_ = GridOf(*TheMaze());
    for (uint16_t key : WayOut(*TheMaze())) D().Key(key);
    D().Wait(1000);
    D().Call([] { EXPECT_EQ(TopTitle(), "Information"); });
    D().Key(Plain('o'));
  });
  Stage([this] {
    EXPECT_EQ(ModalStack, nullptr);
    EXPECT_NE(GridOf(*TheMaze()), grid_);
    EXPECT_EQ(TheMaze()->PlayerX, 2);

    // The quit: refused from the panel and from the menu, confirmed with Esc.
    ClickPanel("Quitter");
    D().Wait(500);
    D().Call([] { EXPECT_EQ(TopTitle(), "Confirmer"); });
    D().Key(Plain('n'));
    D().Keys({Alt('L'), Plain('q')});
    D().Wait(500);
    D().Call([] { EXPECT_EQ(TopTitle(), "Confirmer"); });
    D().Key(Plain('n'));
    D().Key(kbEsc);
    D().Wait(500);
    D().Call([] { EXPECT_EQ(TopTitle(), "Confirmer"); });
    D().Key(Plain('o'));
  });
  RunStages();

  EXPECT_EQ(RunForTest(MazeMainBody), 0);
  EXPECT_TRUE(d.ScriptDone());
  EXPECT_EQ(TheApplication, nullptr);
  EXPECT_EQ(ModalStack, nullptr);
  // Every block the program took from its heap went back.
  EXPECT_EQ(HeapUsed(), heap_before);
}

}  // namespace

// The whole game as a player meets it, on the headless display.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <queue>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/application.h"
#include "app/screen_saver.h"
#include "controls/input_line.h"
#include "controls/menu.h"
#include "controls/message_box.h"
#include "game/arrow_button.h"
#include "game/format_duration.h"
#include "game/main_body.h"
#include "game/maze.h"
#include "game/maze_application.h"
#include "help/help_window.h"
#include "platform/pc/clock.h"
#include "platform/graphics/cp437.h"
#include "platform/display.h"
#include "platform/graphics/graph.h"
#include "platform/pc/heap.h"
#include "platform/pc/random.h"
#include "platform/displays/headless/headless_display.h"
#include "platform/displays/key_translation.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/runtime.h"
#include "platform/graphics/screen.h"
#include "sessions/session_support.h"
#include "settings/record/settings_record.h"
#include "storage/heap_storage.h"
#include "support/headless_fixture.h"
#include "support/program_output.h"
#include "support/snapshot_folder.h"
#include "views/event.h"
#include "views/mouse.h"
#include "windows/framed_group.h"
#include "windows/icon_button.h"
#include "windows/icon_file.h"
#include "windows/static_text.h"

using namespace session;

namespace {

// The message box on top of the modal stack shows this title, text, buttons and help context.
void ExpectBox(std::string_view title, const std::string& text,
               const std::vector<std::string>& buttons, uint16_t help_context) {
  ASSERT_NE(ModalStack, nullptr);
  auto* box = dynamic_cast<MessageBox*>(ModalStack->Executed);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(StrView(box->Title), title);
  EXPECT_EQ(box->HelpContext, help_context);
  std::vector<std::string> captions;
  std::string shown;
  for (View* view = box->First; view != nullptr; view = view->Next) {
    if (auto* line = dynamic_cast<StaticText*>(view)) shown = StrView(line->Text);
    if (auto* button = dynamic_cast<Button*>(view);
        button != nullptr && button->Command != cmdClose)
      captions.emplace_back(StrView(button->Caption));
  }
  EXPECT_EQ(shown, text);
  EXPECT_EQ(captions, buttons);
}

std::string WinText(int32_t seconds) {
  return "\r\r\x03" + "Bravo, vous avez résolu le labyringhthe en "_cp + FormatDuration(seconds) +
         ". On continue ?";
}

std::vector<uint8_t> ScreenPixels() {
  const Screen& screen = TheScreen();
  return {screen.Data(), screen.Data() + size_t(screen.Width()) * size_t(screen.Height())};
}

int CountDifferences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size()) return -1;
  int count = 0;
  for (size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
  return count;
}

// The pixels of the screen that a fresh full repaint changes; `also` draws what
// the player asked for since (the solution) on top of the repaint.
int DifferencesFromFreshDraw(const std::function<void()>& also = {}) {
  const std::vector<uint8_t> shown = ScreenPixels();
  RedrawAll();
  if (also) also();
  return CountDifferences(shown, ScreenPixels());
}

MenuBar* TheMenuBar() {
  for (View* view = TheApplication->First; view != nullptr; view = view->Next)
    if (auto* bar = dynamic_cast<MenuBar*>(view)) return bar;
  return nullptr;
}

int ViewColorCount(const View& view, uint8_t color) {
  return ColorCount(view.OriginX, view.OriginY, view.OriginX + view.Width, view.OriginY + view.Height, color);
}

class GameSession : public HeadlessSession {
 protected:
  // Walks out of the maze as it is once the program has taken the previous input,
  // taking the last step when the clock shows `seconds` since the maze was finished;
  // checks the win box, then scripts what follows (steps are appended, so the rest
  // waits until then).
  void WalkOut(int32_t seconds, std::function<void()> then) {
    Check([this, seconds, then] {
      const std::vector<uint16_t> keys = WayOut(*TheMaze());
      ASSERT_FALSE(keys.empty());
      for (size_t i = 0; i + 1 < keys.size(); ++i) Display().Key(keys[i]);
      Display().Call(
          [seconds] { SetVirtualTimeOfDay(uint32_t(TheMaze()->StartTime + seconds) * 1000); });
      Display().Key(keys.back());
      Display().Wait(1000);  // past the signal tone
      Display().Call([seconds] {
        ExpectBox("Information", WinText(seconds), {"Oui", "Non", "Aide"}, 13);
      });
      then();
    });
  }
};

TEST_F(GameSession, PlaysTheWholeGame) {
  HeadlessDisplay& d = Display();
  d.Wait(100);
  d.Call([] {
    EXPECT_EQ(TheMaze(), nullptr);  // the first maze waits for the welcome box
    ExpectBox("Information",
              "\x03" + "Bienvenue dans le labyrinthe de Vardelin Software."_cp + "\r\r\x03" +
                  "Sélectionnez le bouton OK pour commencer à jouer."_cp,
              {"OK", "Aide"}, 1);
  });
  d.Key(kbEnter);
  Check([] {
    ASSERT_NE(TheMaze(), nullptr);
    EXPECT_EQ(TheMaze()->MazeWidth, 20);
    EXPECT_EQ(TheMaze()->MazeHeight, 18);
  });
  EveryLevel();
  Level('i', 10, 8);
  // The same level again generates nothing; nor does the custom size left as it is.
  std::vector<uint8_t> grid;
  Check([&] { grid = GridOf(*TheMaze()); });
  d.Keys({Alt('V'), Plain('i')});
  d.Keys({Alt('V'), Plain('p')});
  Check([] {
    auto* dialog = dynamic_cast<Group*>(ModalStack->Executed);
    ASSERT_NE(dialog, nullptr);
    std::vector<std::string> fields;
    for (View* view = dialog->First; view != nullptr; view = view->Next)
      if (auto* line = dynamic_cast<InputLine*>(view))
        fields.emplace_back(reinterpret_cast<const char*>(line->Text + 1), line->Text[0]);
    EXPECT_EQ(fields, (std::vector<std::string>{"10", "8"}));
  });
  d.Key(kbEnter);
  Check([&] { EXPECT_EQ(GridOf(*TheMaze()), grid); });
  // Custom size: 9 is refused with the error box, 30 x 25 accepted.
  d.Keys({Alt('V'), Plain('p')});
  Check([] { Headless()->SaveSnapshot(SnapshotPath("session_size_dialog.png")); });
  d.Keys({kbBackspace, kbBackspace, Plain('9'), kbEnter});
  Check([] {
    ExpectBox(
        "Erreur",
        "\r\r\x03" +
            "Vous devez entrer une largeur comprise entre 10 et 100 et une "
            "largeur comprise entre 10 et 90)."_cp,
        {"OK", "Aide"}, 12);
    Headless()->SaveSnapshot(SnapshotPath("session_size_error.png"));
  });
  d.Key(kbEnter);  // the error box
  // Enter left the focus on "Ok": click back into the width field.
  d.Click(260, 200);
  d.Keys(
      {kbBackspace, Plain('3'), Plain('0'), kbTab, kbBackspace, Plain('2'), Plain('5'), kbEnter});
  Check([] {
    EXPECT_EQ(TheMaze()->MazeWidth, 30);
    EXPECT_EQ(TheMaze()->MazeHeight, 25);
  });
  // New maze, then the solution.
  Check([&] { grid = GridOf(*TheMaze()); });
  d.Keys({Alt('L'), Plain('n')});
  Check([&] { EXPECT_NE(GridOf(*TheMaze()), grid); });
  d.Keys({Alt('L'), Plain('s')});
  Check([] {
    EXPECT_GT(ViewColorCount(*TheMaze(), 9), 100);
    Headless()->SaveSnapshot(SnapshotPath("session_solution.png"));
  });
  // Walk out after 2'5" (along the solution, which the walk paints over) and decline
  // the new maze: the player is back at the start of the same maze. Walk out again: the time counts
  // from the first start, 3'20". Accept: a new maze.
  int32_t start = 0;
  Check([&] {
    start = TheMaze()->StartTime;
    grid = GridOf(*TheMaze());
  });
  WalkOut(125, [&] {
    Check([] { Headless()->SaveSnapshot(SnapshotPath("session_win.png")); });
    d.Key(Plain('n'));
    Check([&] {
      const Maze* maze = TheMaze();
      EXPECT_EQ(ModalStack, nullptr);
      EXPECT_EQ(maze->PlayerX, 2);
      EXPECT_EQ(maze->PlayerY, 2);
      EXPECT_EQ(maze->StartTime, start);
      EXPECT_EQ(GridOf(*maze), grid);
      // The player's square at the start is yellow, the exit square floor-coloured.
      auto corner = [maze](int gx, int gy) {
        return TheScreen().Pixel(maze->OriginX + int(std::lround((gx - 1) * maze->ScaleX)) + 1,
                                 maze->OriginY + int(std::lround((gy - 1) * maze->ScaleY)) + 1);
      };
      EXPECT_EQ(corner(2, 2), 14);
      EXPECT_EQ(corner(2 * maze->MazeWidth + 1, 2 * maze->MazeHeight), 7);
    });
    WalkOut(200, [&] {
      d.Key(Plain('o'));
      Check([&] {
        EXPECT_EQ(ModalStack, nullptr);
        EXPECT_NE(GridOf(*TheMaze()), grid);
        EXPECT_EQ(TheMaze()->PlayerX, 2);
        EXPECT_EQ(TheMaze()->PlayerY, 2);
        EXPECT_GE(TheMaze()->StartTime, start + 200);
        EXPECT_EQ(ViewColorCount(*TheMaze(), 9), 0);
      });
      // The about box.
      d.Keys({Alt('I'), Plain('p')});
      Check([] {
        ExpectBox("Information",
                  "\x03Vardelin Labyrinthe\r\r\x03Version 1.00\r\r\x03" + std::string(kMakerNotice),
                  {"OK", "Aide"}, 16);
        Headless()->SaveSnapshot(SnapshotPath("session_about.png"));
      });
      d.Key(kbEnter);
      // Quit refused, then confirmed with the panel's Esc.
      d.Key(kbAltX);
      Check([] { Headless()->SaveSnapshot(SnapshotPath("session_quit.png")); });
      d.Key(Plain('n'));
      d.Key(kbEsc);
      d.Key(Plain('o'));
    });
  });
  EXPECT_EQ(RunForTest(MazeMainBody), 0);
  EXPECT_TRUE(d.ScriptDone());
  EXPECT_EQ(TheApplication, nullptr);
}

TEST_F(GameSession, AltXAndEscBothAskBeforeQuittingAndNonGoesOn) {
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);
  for (uint16_t key : {kbAltX, kbEsc}) {
    d.Key(key);
    Check([] {
      ExpectBox("Confirmer", "\r\r\x03" + "Etes-vous sûr de vouloir quitter le labyrinthe ?"_cp,
                {"Oui", "Non", "Aide"}, 7);
    });
    d.Key(Plain('n'));
    Check([] {
      EXPECT_EQ(ModalStack, nullptr);
      EXPECT_NE(TheApplication, nullptr);
    });
  }
  QuitWithOui();
}

struct PanelButtons {
  std::vector<std::string> captions;  // of the icon buttons
  std::vector<std::pair<int, int>> arrows;
};

PanelButtons ToolPanel() {
  PanelButtons found;
  for (View* view = TheApplication->First; view != nullptr; view = view->Next) {
    auto* panel = dynamic_cast<FramedGroup*>(view);
    if (panel == nullptr) continue;
    EXPECT_EQ(panel->HelpContext, 2);
    for (View* sub = panel->First; sub != nullptr; sub = sub->Next) {
      if (dynamic_cast<ArrowButton*>(sub) != nullptr) {
        EXPECT_EQ(sub->Width, 40);
        EXPECT_EQ(sub->Height, 40);
        found.arrows.emplace_back(sub->OriginX, sub->OriginY);
      } else if (auto* button = dynamic_cast<IconButton*>(sub)) {
        found.captions.emplace_back(StrView(button->Caption));
      }
    }
  }
  return found;
}

TEST_F(GameSession, OnVgaTheMazeAndThePanelLieAtTheirPlaces) {
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);
  Check([] {
    const Maze* maze = TheMaze();
    EXPECT_EQ(maze->OriginX, 9);
    EXPECT_EQ(maze->OriginY, 41);
    EXPECT_EQ(maze->OriginX + maze->Width, 530);
    EXPECT_EQ(maze->OriginY + maze->Height, 470);
    // The top-left post, the shadow of the bottom-right one, the floor at the corner.
    EXPECT_EQ(TheScreen().Pixel(9, 41), 8);
    EXPECT_EQ(TheScreen().Pixel(529, 469), 0);
    EXPECT_EQ(TheScreen().Pixel(530, 470), 7);
    const View* panel = nullptr;
    for (View* view = TheApplication->First; view != nullptr; view = view->Next)
      if (dynamic_cast<FramedGroup*>(view) != nullptr) panel = view;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->OriginX, 532);
    EXPECT_EQ(panel->OriginY, 23);
    // Built to x = 630, the frame grows to hold the 82-pixel buttons and its margin.
    EXPECT_EQ(panel->OriginX + panel->Width, 632);
    EXPECT_EQ(panel->OriginY + panel->Height, 472);
    const PanelButtons buttons = ToolPanel();
    EXPECT_EQ(buttons.captions,
              (std::vector<std::string>{"Aide", "Nouveau", "Solution", "Quitter"}));
    // Up, left, right, down, with d = 44.
    EXPECT_EQ(buttons.arrows,
              (std::vector<std::pair<int, int>>{{561, 298}, {541, 340}, {583, 340}, {561, 382}}));
    Headless()->SaveSnapshot(SnapshotPath("session_main_vga.png"));
  });
  QuitWithOui();
}

class GameSessionEga : public GameSession {
 protected:
  const char* Driver() const override { return "HEADLESS;1"; }
};

TEST_F(GameSessionEga, On350LinesThePanelHasNoArrowButtons) {
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);
  Check([] {
    ASSERT_EQ(GetMaxY(), 349);
    const Maze* maze = TheMaze();
    EXPECT_EQ(maze->OriginY + maze->Height, 340);
    EXPECT_EQ(TheScreen().Pixel(9, 41), 8);
    EXPECT_EQ(TheScreen().Pixel(529, 339), 0);
    const PanelButtons buttons = ToolPanel();
    EXPECT_EQ(buttons.captions,
              (std::vector<std::string>{"Aide", "Nouveau", "Solution", "Quitter"}));
    EXPECT_TRUE(buttons.arrows.empty());
    Headless()->SaveSnapshot(SnapshotPath("session_main_ega.png"));
  });
  d.Key(kbEsc);
  d.Key(Plain('o'));
  EXPECT_EQ(RunForTest(MazeMainBody), 0);
}

TEST_F(GameSessionEga, RepaintEqualsTheFirstPaintOn350Lines) {
  HeadlessDisplay& d = Display();
  std::vector<uint8_t> first;
  d.Key(kbEnter);
  Check([&] { first = ScreenPixels(); });
  d.Wait(uint32_t(Settings.SaverDelay + 5) * 1000);
  d.MouseMove(1, 1);
  Check([&] {
    EXPECT_EQ(CountDifferences(ScreenPixels(), first), 0);
    EXPECT_EQ(DifferencesFromFreshDraw(), 0);
  });
  QuitWithOui();
}

// The centre of the panel's button with this caption.
std::pair<int, int> PanelButton(const std::string& caption) {
  for (View* view = TheApplication->First; view != nullptr; view = view->Next) {
    auto* panel = dynamic_cast<FramedGroup*>(view);
    if (panel == nullptr) continue;
    for (View* sub = panel->First; sub != nullptr; sub = sub->Next)
      if (auto* button = dynamic_cast<IconButton*>(sub);
          button != nullptr && StrView(button->Caption) == caption)
        return {button->OriginX + button->Width / 2, button->OriginY + button->Height / 2};
  }
  ADD_FAILURE() << "no panel button " << caption;
  return {0, 0};
}

// The panel's buttons, clicked and by their hot letters, plain and with Alt:
// "Nouveau" makes a new maze, "Solution" shows the way out, "Quitter" asks first.
TEST_F(GameSession, ThePanelButtonsByClickAndByHotLetter) {
  HeadlessDisplay& d = Display();
  std::vector<uint8_t> grid;
  d.Key(kbEnter);
  // The centres of the buttons on a 640 x 480 screen: the panel's frame at
  // (541, 32), each button 82 x 56, one every 58 rows.
  const std::map<std::string, std::pair<int, int>> centres{
      {"Nouveau", {582, 118}}, {"Solution", {582, 176}}, {"Quitter", {582, 234}}};
  Check([&] {
    for (const auto& [caption, centre] : centres) EXPECT_EQ(PanelButton(caption), centre) << caption;
  });
  auto click = [&](const std::string& caption) {
    const auto [x, y] = centres.at(caption);
    d.MouseMove(x, y);
    d.MouseDown();
    d.MouseUp();
  };
  auto expect_new_maze = [&](const char* how) {
    Check([&, how] {
      SCOPED_TRACE(how);
      EXPECT_NE(GridOf(*TheMaze()), grid);
      EXPECT_EQ(ViewColorCount(*TheMaze(), 9), 0);
      EXPECT_EQ(DifferencesFromFreshDraw(), 0);
      grid = GridOf(*TheMaze());
    });
  };
  auto expect_solution = [&](const char* how) {
    Check([&, how] {
      SCOPED_TRACE(how);
      EXPECT_EQ(GridOf(*TheMaze()), grid);
      EXPECT_GT(ViewColorCount(*TheMaze(), 9), 30);
      EXPECT_EQ(DifferencesFromFreshDraw([] { TheMaze()->Solve(); }), 0);
    });
  };
  auto expect_quit_box_then_no = [&](const char* how) {
    Check([how] {
      SCOPED_TRACE(how);
      ExpectBox("Confirmer", "\r\r\x03" + "Etes-vous sûr de vouloir quitter le labyrinthe ?"_cp,
                {"Oui", "Non", "Aide"}, 7);
    });
    d.Key(Plain('n'));
    Check([how] {
      SCOPED_TRACE(how);
      EXPECT_EQ(ModalStack, nullptr);
    });
  };
  Check([&] { grid = GridOf(*TheMaze()); });
  click("Nouveau");
  expect_new_maze("click on Nouveau");
  click("Solution");
  expect_solution("click on Solution");
  d.Key(Plain('n'));
  expect_new_maze("n");
  d.Key(Plain('s'));
  expect_solution("s");
  d.Key(Alt('N'));
  expect_new_maze("Alt+N");
  d.Key(Alt('S'));
  expect_solution("Alt+S");
  click("Quitter");
  expect_quit_box_then_no("click on Quitter");
  d.Key(Plain('q'));
  expect_quit_box_then_no("q");
  d.Key(Alt('Q'));
  expect_quit_box_then_no("Alt+Q");
  click("Quitter");
  d.Key(Plain('o'));
  EXPECT_EQ(RunForTest(MazeMainBody), 0);
  EXPECT_TRUE(d.ScriptDone());
  EXPECT_EQ(TheApplication, nullptr);
}

// Holding the right arrow button along a corridor opened across the top row.
TEST_F(GameSession, AnArrowButtonRepeatsWhileHeldAndNeverTakesTheKeyboard) {
  HeadlessDisplay& d = Display();
  const int repeat = Settings.MouseRepeat;
  d.Key(kbEnter);
  Check([] {
    Maze* maze = TheMaze();
    for (int x = 2; x <= 2 * maze->MazeWidth; ++x) maze->Square(x, 2) = sqOpen;
    maze->Draw();
  });
  const int kRightX = 583 + 20, kRightY = 340 + 20;
  auto expect_player_at = [](int x) {
    Check([x] {
      EXPECT_EQ(TheMaze()->PlayerX, x);
      EXPECT_EQ(TheMaze()->PlayerY, 2);
    });
  };
  // Held for three periods, then released: three moves.
  d.MouseMove(kRightX, kRightY);
  d.MouseDown();
  d.Wait(uint32_t(3 * repeat - repeat / 2));
  d.Call([] {
    EXPECT_EQ(TheMaze()->PlayerX, 5);
    EXPECT_EQ(TheScreen().Pixel(584, 341), 8);  // pressed: dark upper-left edge
  });
  d.MouseUp();
  expect_player_at(5);
  Check([] { EXPECT_EQ(TheScreen().Pixel(584, 341), 15); });
  // Held for two periods, then the pointer leaves the button: two moves, and none
  // while the button stays down outside.
  d.MouseDown();
  d.Wait(uint32_t(2 * repeat - repeat / 2));
  d.MouseMove(300, 200);
  d.Wait(uint32_t(5 * repeat));
  d.MouseUp();
  expect_player_at(7);
  // The arrow button now has the focus; the keyboard still goes to the maze, one
  // square per key.
  d.Key(kbRight);
  expect_player_at(8);
  QuitWithOui();
}

// Press and release that arrive together (a touchpad tap) move the player once
// per tap; a tap into the exit brings the win box and nothing repeats after it.
TEST_F(GameSession, ATapOnAnArrowButtonMovesOnce) {
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);
  Check([] {
    Maze* maze = TheMaze();
    for (int x = 2; x <= 2 * maze->MazeWidth; ++x) maze->Square(x, 2) = sqOpen;
    maze->Draw();
  });
  constexpr int kRightX = 583 + 20, kRightY = 340 + 20;
  auto tap = [&d] {
    d.MouseMove(kRightX, kRightY);
    d.Call([] {
      MouseDriverHostInput(kRightX, kRightY, 1);
      MouseDriverHostInput(kRightX, kRightY, 0);
    });
  };
  for (int taps = 1; taps <= 3; ++taps) {
    tap();
    d.Wait(uint32_t(5 * Settings.MouseRepeat));
    Check([taps] {
      EXPECT_EQ(TheMaze()->PlayerX, 2 + taps);
      EXPECT_EQ(TheMaze()->PlayerY, 2);
      EXPECT_EQ(TheScreen().Pixel(584, 341), 15);  // raised again
    });
  }
  Check([] {
    Maze* maze = TheMaze();
    maze->PlayerX = int16_t(2 * maze->MazeWidth);
    maze->PlayerY = int16_t(2 * maze->MazeHeight);
    maze->Draw();
  });
  tap();
  Check([] {
    ASSERT_NE(ModalStack, nullptr);
    EXPECT_EQ(ModalStack->Executed->HelpContext, 13);  // the win box
  });
  d.Key(Plain('n'));
  d.Wait(uint32_t(5 * Settings.MouseRepeat));
  Check([] {
    EXPECT_EQ(ModalStack, nullptr);
    EXPECT_EQ(TheMaze()->PlayerX, 2);
    EXPECT_EQ(TheMaze()->PlayerY, 2);
  });
  QuitWithOui();
}

TEST_F(GameSession, AWinReachedWithAnArrowButtonEndsTheRepetition) {
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);
  Check([] {
    Maze* maze = TheMaze();
    maze->PlayerX = int16_t(2 * maze->MazeWidth);
    maze->PlayerY = int16_t(2 * maze->MazeHeight);
    maze->Draw();
  });
  // One press on the right arrow reaches the exit; the release goes to the win box.
  d.MouseMove(583 + 20, 340 + 20);
  d.MouseDown();
  Check([] { EXPECT_NE(ModalStack, nullptr); });
  d.MouseUp();
  d.Key(Plain('n'));
  d.Wait(uint32_t(5 * Settings.MouseRepeat));
  Check([] {
    EXPECT_EQ(ModalStack, nullptr);
    EXPECT_EQ(TheMaze()->PlayerX, 2);
    EXPECT_EQ(TheMaze()->PlayerY, 2);
  });
  QuitWithOui();
}

// A plain panel letter typed into an open menu box that has no entry for it is
// nobody's: the maze stays, and closing the box leaves the screen as a fresh
// repaint draws it. The second maze matters: its progress window came and went
// with the maze already in the application.
TEST_F(GameSession, PanelLettersUnderAnOpenMenuBoxDoNothing) {
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);
  d.Keys({Alt('L'), Plain('n')});
  std::vector<uint8_t> grid;
  for (char title : {'V', 'I'}) {
    for (char letter : {'n', 's'}) {
      Check([&] { grid = GridOf(*TheMaze()); });
      d.Keys({Alt(title), Plain(letter)});
      Check([&, title, letter] {
        SCOPED_TRACE(std::string("Alt+") + title + ", " + letter);
        EXPECT_NE(TheMenuBar()->State & stActive, 0);
        EXPECT_EQ(GridOf(*TheMaze()), grid);
        EXPECT_EQ(ViewColorCount(*TheMaze(), 9), 0);
      });
      d.Key(kbEsc);  // the box
      d.Key(kbEsc);  // the bar
      Check([title, letter] {
        SCOPED_TRACE(std::string("Alt+") + title + ", " + letter);
        EXPECT_EQ(ModalStack, nullptr);
        EXPECT_EQ(TheMenuBar()->State & stActive, 0);
        EXPECT_EQ(DifferencesFromFreshDraw(), 0);
      });
    }
  }
  QuitWithOui();
}

// Alt with a panel letter under an open box presses the panel's button: the box
// closes first, and the new maze or the solution is drawn on a whole screen.
TEST_F(GameSession, PanelHotKeysUnderAnOpenMenuBoxCloseItFirst) {
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);
  d.Keys({Alt('L'), Plain('n')});
  std::vector<uint8_t> grid;
  for (char title : {'V', 'I', 'L'}) {
    Check([&] { grid = GridOf(*TheMaze()); });
    d.Keys({Alt(title), Alt('N')});
    Check([&, title] {
      SCOPED_TRACE(std::string("Alt+") + title + ", Alt+N");
      EXPECT_EQ(ModalStack, nullptr);
      EXPECT_EQ(TheMenuBar()->State & stActive, 0);
      EXPECT_NE(GridOf(*TheMaze()), grid);
      EXPECT_EQ(DifferencesFromFreshDraw(), 0);
    });
    d.Keys({Alt(title), Alt('S')});
    Check([title] {
      SCOPED_TRACE(std::string("Alt+") + title + ", Alt+S");
      EXPECT_EQ(TheMenuBar()->State & stActive, 0);
      EXPECT_GT(ViewColorCount(*TheMaze(), 9), 100);
      EXPECT_EQ(DifferencesFromFreshDraw([] { TheMaze()->Solve(); }), 0);
    });
  }
  QuitWithOui();
}

// Along the view tree, a view carries the active mark exactly when its group is
// active and the view is the group's focused one.
void ExpectMarksAgree(const Group& group) {
  for (View* view = group.First; view != nullptr; view = view->Next) {
    const bool expected = (group.State & stActive) && view == group.Current;
    EXPECT_EQ((view->State & stActive) != 0, expected) << typeid(*view).name();
    if (auto* sub = dynamic_cast<const Group*>(view)) ExpectMarksAgree(*sub);
  }
}

// Esc, one at a time, until no box, dialog or menu is open any more (at most
// `budget` times); then scripts what follows.
void CloseEverything(HeadlessDisplay& d, int budget, std::function<void()> then) {
  d.Wait(500);
  d.Call([&d, budget, then] {
    if (budget > 0 && (ModalStack != nullptr || (TheMenuBar()->State & stActive))) {
      d.Key(kbEsc);
      CloseEverything(d, budget - 1, then);
    } else {
      then();
    }
  });
}

// Seeded random play with the keys of menus, boxes and the panel, none of which
// can confirm the quit. Afterwards Esc closes everything, the active marks agree
// with the focus, and Esc, Alt+X and "o" still end the game.
TEST_F(GameSession, AfterRandomPlayEscAltXAndOStillQuit) {
  const uint16_t keys[] = {Alt('L'), Alt('V'), Alt('I'), Alt('N'), Alt('S'), Alt('N'), Alt('S'),
                           kbF10,    kbEsc,    kbLeft,   kbRight,  kbUp,     kbDown,   kbTab,
                           Plain('n'), Plain('s'), Plain('n'), Plain('s'), Plain('i'),
                           Plain('f'), Plain('m'), Plain('q'), Plain('g'), Plain('c'),
                           Plain('1'), kbBackspace};
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ResetPlatform();
    HeadlessDisplay& d = Display();
    d.SetIdleLimit(60 * 1000);
    std::mt19937 random(seed);
    d.Key(kbEnter);
    for (int i = 0; i < 40; ++i) d.Key(keys[random() % std::size(keys)]);
    CloseEverything(d, 8, [&d] {
      Check([] {
        EXPECT_EQ(ModalStack, nullptr);
        EXPECT_EQ(TheMenuBar()->State & stActive, 0);
        ExpectMarksAgree(*TheApplication);
      });
      d.Key(kbEsc);
      Check([] { EXPECT_NE(ModalStack, nullptr); });
      d.Key(Plain('n'));
      d.Key(kbAltX);
      Check([] { EXPECT_NE(ModalStack, nullptr); });
      d.Key(Plain('o'));
    });
    int code = -1;
    try {
      code = RunForTest(MazeMainBody);
    } catch (const ScriptExhausted& failure) {
      ADD_FAILURE() << failure.what();
    }
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(d.ScriptDone());
    EXPECT_EQ(TheApplication, nullptr);
  }
}

// Sizes that do not fit in 16 bits never wrap around to a valid size: each is
// refused at its fifth digit and the field is emptied for another try.
TEST_F(GameSession, CustomSizesBeyondSixteenBitsAreRefused) {
  HeadlessDisplay& d = Display();
  // The box names the bounds of the field, not those of the record.
  const auto range = [](const char* bounds) {
    return "\r\x03" + "La valeur saisie doit être comprise entre"_cp + "\r\n\x03" + bounds;
  };
  d.Key(kbEnter);
  d.Keys({Alt('V'), Plain('p'), kbBackspace, kbBackspace});
  d.Type("65546");
  Check([&] { ExpectBox("Attention!", range("10 et 100"), {"OK"}, 0); });
  d.Key(kbEnter);
  d.Type("30");
  d.Keys({kbTab, kbBackspace, kbBackspace});
  d.Type("65636");
  Check([&] { ExpectBox("Attention!", range("8 et 90"), {"OK"}, 0); });
  d.Key(kbEnter);
  Check([] {
    auto* dialog = dynamic_cast<Group*>(ModalStack->Executed);
    ASSERT_NE(dialog, nullptr);
    std::vector<std::string> fields;
    for (View* view = dialog->First; view != nullptr; view = view->Next)
      if (auto* line = dynamic_cast<InputLine*>(view))
        fields.emplace_back(reinterpret_cast<const char*>(line->Text + 1), line->Text[0]);
    EXPECT_EQ(fields, (std::vector<std::string>{"30", ""}));
  });
  d.Type("25");
  d.Key(kbEnter);
  Check([] {
    EXPECT_EQ(ModalStack, nullptr);
    EXPECT_EQ(TheMaze()->MazeWidth, 30);
    EXPECT_EQ(TheMaze()->MazeHeight, 25);
  });
  QuitWithOui();
}

// The program ended at moments of its start-up, with screen copies on disk: each
// time graphics is closed, no box or application is left, the temporary file is
// gone, and the exit code is the signal's or the error's.
class StartUpEnd : public GameSession {
 protected:
  void SetUp() override {
    GameSession::SetUp();
    temp_ = scratch_ / "temp";
    std::filesystem::create_directories(temp_);
    temp_env_.emplace("TEMP", temp_.string());
    StorageUse.UseXms = 0;
    StorageUse.UseEms = 0;
    SetHeapSize(HeapReserve + 4096);  // not even the welcome box fits in the heap
  }
  void TearDown() override {
    temp_env_.reset();
    GameSession::TearDown();
  }
  int TempFiles() const {
    return int(std::distance(std::filesystem::directory_iterator(temp_), {}));
  }
  // Runs the game as main does, standard output going to `output`.
  int RunGame(std::string& output) { return RunProgramCapturing(MazeMainBody, (scratch_ / "out").string(), output); }
  void ExpectAllGone() {
    EXPECT_EQ(TheApplication, nullptr);
    EXPECT_EQ(ModalStack, nullptr);
    EXPECT_EQ(CurrentDisplay(), nullptr);
    EXPECT_EQ(TempFiles(), 0);
  }
  ScratchFolder scratch_{"startup-end"};
  std::optional<ScopedEnv> temp_env_;
  std::filesystem::path temp_;
};

TEST_F(StartUpEnd, ASignalWhileTheWelcomeBoxIsOpen) {
  for (int signo : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signo);
    ResetPlatform();
    StorageUse.UseXms = StorageUse.UseEms = 0;
    SetHeapSize(HeapReserve + 4096);
    Display().Wait(100);
    Display().Call([this, signo] {
      ASSERT_NE(ModalStack, nullptr);
      EXPECT_EQ(TempFiles(), 1);  // the welcome box's screen copy
      std::raise(signo);
    });
    std::string output;
    EXPECT_EQ(RunGame(output), 128 + signo);
    EXPECT_EQ(output, "");
    ExpectAllGone();
  }
}

TEST_F(StartUpEnd, ARunTimeErrorWhileTheWelcomeBoxIsOpen) {
  Display().Wait(100);
  Display().Call([] { RunError(203); });
  std::string output;
  EXPECT_EQ(RunGame(output), 1);
  EXPECT_EQ(output, "Erreur: Plus assez de mémoire disponible.\a\r\n");
  ExpectAllGone();
}

// During the first generation, the progress window on screen and its copy on disk.
TEST_F(StartUpEnd, ARunTimeErrorDuringTheFirstGeneration) {
  int draws = 0;
  std::mt19937 random(7);
  SetMazeDrawHook([&](int n) {
    if (++draws == 200) {
      EXPECT_EQ(TempFiles(), 1);  // the progress window's screen copy
      RunError(203);
    }
    return n <= 0 ? 0 : int(random() % uint32_t(n));
  });
  Display().Key(kbEnter);
  std::string output;
  EXPECT_EQ(RunGame(output), 1);
  SetMazeDrawHook(nullptr);
  EXPECT_GE(draws, 200);
  EXPECT_EQ(output, "Erreur: Plus assez de mémoire disponible.\a\r\n");
  ExpectAllGone();
}

// With a dialog open and its screen copy on disk, the program is ended in ways
// that skip the ordinary path: a division fault, a second termination signal, a
// quit signal. Each runs in a child process, which ends there.
class AbruptEnd : public StartUpEnd {
 protected:
  // In the child: the game until the quit box is open with its copy on disk, then
  // `end`; standard output goes to the file `output`.
  [[noreturn]] void PlayUntilTheQuitBoxThen(void (*end)(), const std::string& output) {
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    static void (*ending)() = nullptr;
    ending = end;
    Display().Key(kbEnter);
    Display().Key(kbAltX);
    Display().Wait(500);
    Display().Call([this] {
      if (ModalStack == nullptr || TempFiles() != 1) _exit(99);
      ending();
    });
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 1);
    close(fd);
    char name[] = "qzlaby";
    char* argv[] = {name, nullptr};
    _exit(RunProgram(1, argv, MazeMainBody));
  }
  std::string Output() const {
    std::ifstream in(temp_.string() + ".child");
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(AbruptEnd, ADivisionFaultIsRunTimeError200WithItsText) {
  EXPECT_EXIT(PlayUntilTheQuitBoxThen([] { std::raise(SIGFPE); }, temp_.string() + ".child"),
              testing::ExitedWithCode(1), "");
  EXPECT_EQ(Output(), "Erreur: Division par zéro.\a\r\n");
  EXPECT_EQ(TempFiles(), 0);
  std::filesystem::remove(temp_.string() + ".child");
}

TEST_F(AbruptEnd, EndingAtOnceStillRemovesTheScreenCopy) {
  EXPECT_EXIT(PlayUntilTheQuitBoxThen(
                  [] {
                    std::raise(SIGTERM);
                    std::raise(SIGTERM);
                  },
                  temp_.string() + ".child"),
              testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(TempFiles(), 0);
  EXPECT_EXIT(PlayUntilTheQuitBoxThen([] { std::raise(SIGQUIT); }, temp_.string() + ".child"),
              testing::KilledBySignal(SIGQUIT), "");
  EXPECT_EQ(TempFiles(), 0);
  std::filesystem::remove(temp_.string() + ".child");
}

// A full repaint (here after the screen saver) gives back the first picture
// exactly: the application keeps to the screen.
TEST_F(GameSession, RepaintAfterTheSaverEqualsTheFirstPaint) {
  HeadlessDisplay& d = Display();
  std::vector<uint8_t> first;
  d.Key(kbEnter);
  Check([&] { first = ScreenPixels(); });
  d.Wait(uint32_t(Settings.SaverDelay + 5) * 1000);
  d.MouseMove(1, 1);
  Check([&] { EXPECT_EQ(CountDifferences(ScreenPixels(), first), 0); });
  QuitWithOui();
}

}  // namespace

// Found by gtest beside the type, to print a place in a failure.
void PrintTo(const SwipeArea& a, std::ostream* os) {
  *os << "(" << a.x << ", " << a.y << ") " << a.w << " x " << a.h << ", steps " << a.step_x << " x " << a.step_y
      << (a.drags ? ", dragged" : "");
}

// What a swipe on a phone moves, as the program tells the display: the maze
// its square at its scale, the help text its line (the text follows the
// finger), and nothing while a box or a menu is over the maze.
TEST_F(GameSession, TheMazeAndTheHelpTextGiveTheirSwipeStepBoxesAndMenusNone) {
  HeadlessDisplay& d = Display();
  const auto maze_area = [](int w, int h) {
    const Maze& maze = *TheMaze();
    EXPECT_EQ(maze.MazeWidth, w);
    EXPECT_EQ(maze.MazeHeight, h);
    const double sx = (maze.Width - 1) / double(2 * w + 1), sy = (maze.Height - 1) / double(2 * h + 1);
    EXPECT_EQ(CurrentSwipeArea(), (SwipeArea{maze.OriginX, maze.OriginY, maze.Width, maze.Height, sx, sy, false}));
  };
  Check([] { EXPECT_EQ(CurrentSwipeArea().w, 0) << "the welcome box"; });
  d.Key(kbEnter);
  Check([&] { maze_area(20, 18); });
  d.Key(Alt('V'));
  Check([] { EXPECT_EQ(CurrentSwipeArea().w, 0) << "an open menu"; });
  d.Key(Plain('i'));
  Check([&] { maze_area(10, 8); });
  d.Key(kbF1);
  Check([] {
    ASSERT_NE(ModalStack, nullptr);
    auto* help = dynamic_cast<HelpWindow*>(ModalStack->Executed);
    ASSERT_NE(help, nullptr);
    const SwipeArea& area = CurrentSwipeArea();
    EXPECT_TRUE(area.drags);
    EXPECT_EQ(area.step_x, 0);
    EXPECT_EQ(area.step_y, 10);  // one line of the text
    EXPECT_GT(area.x, help->OriginX);
    EXPECT_GT(area.y, help->OriginY);
    EXPECT_LT(area.x + area.w, help->OriginX + help->Width);
    EXPECT_LT(area.y + area.h, help->OriginY + help->Height);
  });
  d.Key(kbEsc);
  Check([&] { maze_area(10, 8); });
  d.Key(kbAltX);
  Check([] { EXPECT_EQ(CurrentSwipeArea().w, 0) << "the quit box"; });
  d.Key(Plain('o'));
  EXPECT_EQ(RunForTest(MazeMainBody), 0);
  EXPECT_TRUE(d.ScriptDone());
}

// Mazes by their number as a player meets them, on the headless display: the
// "Numéro..." dialog of the options menu, the maze of the day, and the first maze
// a start names; the 40-byte configuration file is never touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/screen_saver.h"
#include "controls/input_line.h"
#include "controls/message_box.h"
#include "game/maze.h"
#include "game/maze_clock.h"
#include "game/maze_application.h"
#include "game/maze_grid.h"
#include "game/start_maze.h"
#include "platform/display.h"
#include "platform/graphics/cp437.h"
#include "platform/graphics/screen.h"
#include "platform/pc/clock.h"
#include "sessions/session_support.h"
#include "support/snapshot_folder.h"
#include "settings/config_file.h"
#include "windows/static_text.h"

using namespace session;

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> GridOfTriple(int w, int h, uint32_t number) {
  MazeGrid grid{int16_t(w), int16_t(h)};
  GenerationObserver quiet;
  grid.Generate(number, quiet);
  return {&grid.Grid[0][0], &grid.Grid[0][0] + sizeof grid.Grid};
}

std::string Status(int w, int h, uint32_t number, const char* time) {
  return "Labyrinthe — " + std::to_string(w) + " × " + std::to_string(h) + " n° " + std::to_string(number) +
         " — " + time;
}

// The texts of the input lines of the dialog on top, in order.
std::vector<std::string> Fields() {
  std::vector<std::string> fields;
  auto* dialog = ModalStack != nullptr ? dynamic_cast<Group*>(ModalStack->Executed) : nullptr;
  if (dialog == nullptr) return fields;
  for (View* view = dialog->First; view != nullptr; view = view->Next)
    if (auto* line = dynamic_cast<InputLine*>(view))
      fields.emplace_back(reinterpret_cast<const char*>(line->Text + 1), line->Text[0]);
  return fields;
}

// The screen's rows y0..y1 between x0 and x1.
std::vector<uint8_t> Rows(int x0, int x1, int y0, int y1) {
  std::vector<uint8_t> pixels;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) pixels.push_back(TheScreen().Pixel(x, y));
  return pixels;
}

std::vector<uint8_t> ScreenPixels() { return Rows(0, TheScreen().Width() - 1, 0, TheScreen().Height() - 1); }

// The three fields typed over what they held, from the first one, which has the
// focus as the dialog opens; the focus stays on the last.
void TypeFields(const std::string& width, const std::string& height, const std::string& number) {
  bool first = true;
  for (const std::string* digits : {&width, &height, &number}) {
    if (!first) Headless()->Key(kbTab);
    first = false;
    for (int i = 0; i < 5; ++i) Headless()->Key(kbBackspace);
    for (char digit : *digits) Headless()->Key(Plain(digit));
  }
}

std::string TopBoxText() {
  auto* box = ModalStack != nullptr ? dynamic_cast<MessageBox*>(ModalStack->Executed) : nullptr;
  std::string text;
  if (box != nullptr)
    for (View* view = box->First; view != nullptr; view = view->Next)
      if (auto* line = dynamic_cast<StaticText*>(view)) text = StrView(line->Text);
  return text;
}

class MazeNumberSession : public ProgramDirSession {
 protected:
  void SetUp() override {
    ProgramDirSession::SetUp();
    // A configuration file of the player's own, which no run may change.
    config_.emplace(dir_ / "qzlaby.CFG", 200);
    // The help file beside the program, wherever the test runs.
    fs::copy_file(BUILD_DIR "/qzlaby.HLP", dir_ / "qzlaby.HLP");
  }
  void TearDown() override {
    SetStartMaze(StartMaze{});
    config_->ExpectUntouched();
    ProgramDirSession::TearDown();
  }
  void OpenNumberDialog() { Display().Keys({Alt('O'), Plain('n')}); }
  void Quit() { Display().Keys({kbAltX, Plain('o')}); }

  std::optional<PlayerConfig> config_;
};

// The dialog shows the maze's size and number; OK plays the maze typed, from
// the entrance with the clock at zero, whose number the title shows. OK on the
// same values plays the same maze again from zero; Annule changes nothing; Ctrl+Z
// brings back the maze before with its number.
TEST_F(MazeNumberSession, TheTypedMazeIsPlayedFromTheStartWithTheClockAtZero) {
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);
  uint32_t first = 0;
  int32_t start = 0;
  Check([&] {
    first = TheMaze()->Number;
    start = TheMaze()->StartTime;
    SetVirtualTimeOfDay(uint32_t(start + 30) * 1000);
  });
  d.Key(kbRight);
  OpenNumberDialog();
  Check([&] {
    EXPECT_EQ(TopTitle(), "Numéro..."_cp);
    EXPECT_EQ(ModalStack->Executed->HelpContext, hcMazeNumber);
    EXPECT_EQ(Fields(), (std::vector<std::string>{"20", "18", std::to_string(first)}));
  });
  TypeFields("37", "11", "48213");
  d.Key(kbEnter);
  std::vector<uint8_t> shown;
  Check([&] {
    EXPECT_EQ(ModalStack, nullptr);
    const Maze& maze = *TheMaze();
    EXPECT_EQ(maze.MazeWidth, 37);
    EXPECT_EQ(maze.MazeHeight, 11);
    EXPECT_EQ(maze.Number, 48213u);
    EXPECT_EQ(maze.Day, 0u);
    EXPECT_EQ(GridOf(maze), GridOfTriple(37, 11, 48213));
    EXPECT_EQ(std::make_pair(int(maze.PlayerX), int(maze.PlayerY)), std::make_pair(2, 2));
    EXPECT_LE(maze.Clock.Seconds(Now()), 1);  // the settling of the check
    EXPECT_EQ(DisplayStatus(), Status(37, 11, 48213, FormatClock(maze.Clock.Seconds(Now())).c_str()));
    shown = ScreenPixels();
    start = maze.StartTime;
    SetVirtualTimeOfDay(uint32_t(start + 75) * 1000);
  });
  d.Key(kbRight);
  int32_t played = 0;
  Check([&] {
    EXPECT_EQ(TheMaze()->PlayerX, 3);
    played = TheMaze()->Clock.Seconds(Now());
    EXPECT_GE(played, 75);
    EXPECT_EQ(DisplayStatus(), Status(37, 11, 48213, FormatClock(played).c_str()));
  });
  // Annule: nothing changes.
  OpenNumberDialog();
  Check([] { EXPECT_EQ(Fields(), (std::vector<std::string>{"37", "11", "48213"})); });
  d.Key(kbEsc);
  Check([&] {
    EXPECT_EQ(ModalStack, nullptr);
    EXPECT_EQ(TheMaze()->PlayerX, 3);
    EXPECT_GT(TheMaze()->Clock.Seconds(Now()), played);  // running on
  });
  // OK as it stands: the same maze from the start, the clock at zero, the same picture.
  OpenNumberDialog();
  d.Key(kbEnter);
  Check([&] {
    const Maze& maze = *TheMaze();
    EXPECT_EQ(GridOf(maze), GridOfTriple(37, 11, 48213));
    EXPECT_EQ(maze.PlayerX, 2);
    EXPECT_LE(maze.Clock.Seconds(Now()), 1);
    EXPECT_EQ(ScreenPixels(), shown);
  });
  // Ctrl+Z: the maze before, with its number.
  d.Key(kbCtrlZ);
  Check([&] {
    EXPECT_EQ(TheMaze()->Number, 48213u);
    EXPECT_EQ(TheMaze()->PlayerX, 3);
    EXPECT_GT(TheMaze()->Clock.Seconds(Now()), played);
  });
  Quit();
  EXPECT_EQ(Run(), 0);
}

// The same limits and the same error box as the custom size (its page is the
// dialog's); the dialog stays open with what was typed. F1 and A~ide give the
// dialog's page.
TEST_F(MazeNumberSession, ASizeOutOfRangeIsRefusedAsTheCustomSizeIs) {
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);
  OpenNumberDialog();
  TypeFields("9", "18", "7");
  d.Key(kbEnter);
  Check([] {
    ASSERT_NE(ModalStack, nullptr);
    auto* box = dynamic_cast<MessageBox*>(ModalStack->Executed);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(StrView(box->Title), "Erreur");
    EXPECT_EQ(box->HelpContext, hcMazeNumber);
    EXPECT_EQ(TopBoxText(), "\r\r\x03" +
                                "Vous devez entrer une largeur comprise entre 10 et 100 et une "
                                "largeur comprise entre 10 et 90)."_cp);
  });
  d.Key(kbF1);
  Check([] { ExpectPageNow(hcMazeNumber); });
  d.Key(kbEsc);
  d.Key(Alt('K'));  // the error box's "OK" (Enter would press the focused "Aide")
  Check([] {
    EXPECT_EQ(TopTitle(), "Numéro..."_cp);
    EXPECT_EQ(Fields(), (std::vector<std::string>{"9", "18", "7"}));
  });
  // Height 91, and the number line's own bound above 65535.
  d.Keys({Alt('L'), kbBackspace, Plain('1'), Plain('0'), Alt('H'), kbBackspace, kbBackspace, Plain('9'),
          Plain('1'), kbEnter});
  Check([] { EXPECT_EQ(TopTitle(), "Erreur"); });
  d.Key(Alt('K'));
  d.Keys({Alt('H'), kbBackspace, Plain('0'), Alt('N'), kbBackspace, Plain('6'), Plain('5'), Plain('5'),
          Plain('3'), Plain('6')});
  Check([] {
    EXPECT_EQ(TopTitle(), "Attention!");
    EXPECT_EQ(TopBoxText(), "\r\x03" + "La valeur saisie doit être comprise entre"_cp + "\r\n\x03" + "0 et 65535");
  });
  d.Key(Alt('K'));
  d.Keys({Plain('7'), Alt('I')});
  Check([] { ExpectPageNow(hcMazeNumber); });
  d.Key(kbEsc);
  d.Key(Alt('O'));
  Check([] {
    EXPECT_EQ(ModalStack, nullptr);
    EXPECT_EQ(TheMaze()->MazeWidth, 10);
    EXPECT_EQ(TheMaze()->MazeHeight, 90);
    EXPECT_EQ(TheMaze()->Number, 7u);
    EXPECT_EQ(GridOf(*TheMaze()), GridOfTriple(10, 90, 7));
  });
  Quit();
  EXPECT_EQ(Run(), 0);
}

// Drawn as the custom-size dialog is: the same frame, lines, labels and
// buttons, 40 pixels taller for the third line, its buttons as far from its
// bottom; only the title and the third line differ.
TEST_F(MazeNumberSession, TheDialogIsDrawnAsTheCustomSizeDialog) {
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);
  std::vector<uint8_t> size_top, size_buttons;
  d.Keys({Alt('V'), Plain('p')});
  // (151, 164)-(487, 314): below the title bar the two lines, then the buttons and the frame.
  Check([&] {
    ASSERT_EQ(TopTitle(), "Personnalisé..."_cp);
    size_top = Rows(151, 487, 187, 255);
    size_buttons = Rows(151, 487, 259, 314);
  });
  d.Key(kbEsc);
  OpenNumberDialog();
  Check([&] {
    ASSERT_EQ(TopTitle(), "Numéro..."_cp);
    const View& dialog = *ModalStack->Executed;
    EXPECT_EQ(std::make_pair(int(dialog.OriginX), int(dialog.OriginY)), std::make_pair(151, 144));
    EXPECT_EQ(std::make_pair(int(dialog.Width), int(dialog.Height)), std::make_pair(336, 190));
    EXPECT_EQ(Rows(151, 487, 167, 235), size_top);
    EXPECT_EQ(Rows(151, 487, 279, 334), size_buttons);
    EXPECT_NE(Rows(151, 487, 252, 275), Rows(151, 487, 212, 235));
    Headless()->SaveSnapshot(SnapshotPath("session_number_dialog.png"));
  });
  d.Key(kbEsc);
  Quit();
  EXPECT_EQ(Run(), 0);
}

// Each way a maze is made gives it a new number, drawn from the run's generator,
// and makes the maze of that number: the start, Nouveau, a level, a custom size
// and a won maze's "Oui".
TEST_F(MazeNumberSession, EveryNewMazeIsTheMazeOfANewNumber) {
  HeadlessDisplay& d = Display();
  std::vector<uint32_t> numbers;
  const auto check = [&numbers](int w, int h) {
    return [&numbers, w, h] {
      const Maze& maze = *TheMaze();
      EXPECT_EQ(maze.MazeWidth, w);
      EXPECT_EQ(maze.MazeHeight, h);
      EXPECT_EQ(maze.Day, 0u);
      EXPECT_EQ(GridOf(maze), GridOfTriple(w, h, maze.Number));
      EXPECT_EQ(DisplayStatus().rfind(Status(w, h, maze.Number, "0:0"), 0), 0u) << DisplayStatus();
      numbers.push_back(maze.Number);
    };
  };
  const auto numbered = [&check](int w, int h) { Check(check(w, h)); };
  d.Key(kbEnter);
  numbered(20, 18);
  d.Keys({Alt('L'), Plain('n')});
  numbered(20, 18);
  d.Keys({Alt('V'), Plain('i')});
  numbered(10, 8);
  d.Keys({Alt('V'), Plain('p'), kbBackspace, kbBackspace, Plain('3'), Plain('0'), kbTab, kbBackspace,
          Plain('2'), Plain('5'), kbEnter});
  numbered(30, 25);
  // The way out is known once the maze is there; what follows is appended then.
  Check([&d, &check] {
    for (uint16_t key : WayOut(*TheMaze())) d.Key(key);
    d.Wait(1000);
    d.Call([] { EXPECT_EQ(TopTitle(), "Information"); });  // the win box
    d.Key(Plain('o'));
    d.Wait(500);
    d.Call(check(30, 25));
    d.Keys({kbAltX, Plain('o')});
  });
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(numbers.size(), 5u);
  EXPECT_EQ(std::set<uint32_t>(numbers.begin(), numbers.end()).size(), 5u);
}

// The maze of the day: 40 x 36, its number from the virtual clock's date, the
// same in two runs on one date (whatever the run's generator draws) and another
// on the next date; Nouveau then gives an ordinary maze.
TEST_F(MazeNumberSession, TheMazeOfTheDayIsTheSameAllDayAndChangesWithTheDate) {
  const auto play = [&](uint32_t date, uint32_t time_of_day, std::vector<uint8_t>& grid, uint32_t& first) {
    ResetPlatform();
    SetVirtualUtcDate(date);
    SetVirtualTimeOfDay(time_of_day);
    HeadlessDisplay& d = Display();
    d.Key(kbEnter);
    Check([&] { first = TheMaze()->Number; });
    d.Keys({Alt('O'), Plain('j')});
    Check([&, date] {
      const Maze& maze = *TheMaze();
      EXPECT_EQ(maze.MazeWidth, 40);
      EXPECT_EQ(maze.MazeHeight, 36);
      EXPECT_EQ(maze.Number, DailyMazeNumber(date));
      EXPECT_EQ(maze.Day, date);
      EXPECT_EQ(maze.PlayerX, 2);
      EXPECT_EQ(DisplayStatus().rfind(Status(40, 36, DailyMazeNumber(date), "0:0"), 0), 0u) << DisplayStatus();
      grid = GridOf(maze);
    });
    d.Keys({Alt('L'), Plain('n')});
    Check([] {
      EXPECT_EQ(TheMaze()->Day, 0u);
      EXPECT_EQ(TheMaze()->MazeWidth, 40);
    });
    Quit();
    EXPECT_EQ(Run(), 0);
  };
  std::vector<uint8_t> monday, again, tuesday;
  uint32_t first_monday = 0, first_again = 0, first_tuesday = 0;
  play(20270104, 9 * 3600 * 1000, monday, first_monday);
  play(20270104, 23 * 3600 * 1000 + 123, again, first_again);
  play(20270105, 9 * 3600 * 1000, tuesday, first_tuesday);
  EXPECT_EQ(again, monday);
  EXPECT_NE(tuesday, monday);
  EXPECT_EQ(monday, GridOfTriple(40, 36, DailyMazeNumber(20270104)));
  // The runs' own first mazes came from the clock-seeded generator.
  EXPECT_NE(first_again, first_monday);
}

// A start that names a maze begins with it (once: the next start draws a new
// one); a start with the maze of the day begins with that.
TEST_F(MazeNumberSession, TheStartsMazeIsTheFirstOne) {
  SetStartMaze(StartMaze{StartMaze::kNumbered, 20, 18, 7});
  Display().Key(kbEnter);
  Check([] {
    const Maze& maze = *TheMaze();
    EXPECT_EQ(maze.Number, 7u);
    EXPECT_EQ(maze.Day, 0u);
    EXPECT_EQ(GridOf(maze), GridOfTriple(20, 18, 7));
    EXPECT_EQ(DisplayStatus().rfind(Status(20, 18, 7, "0:0"), 0), 0u) << DisplayStatus();
  });
  Quit();
  EXPECT_EQ(Run(), 0);

  ResetPlatform();
  Display().Key(kbEnter);
  Check([] {
    EXPECT_EQ(TheMaze()->MazeWidth, 20);
    EXPECT_EQ(TheMaze()->MazeHeight, 18);
    EXPECT_NE(GridOf(*TheMaze()), GridOfTriple(20, 18, 7));
    EXPECT_EQ(GridOf(*TheMaze()), GridOfTriple(20, 18, TheMaze()->Number));
  });
  Quit();
  EXPECT_EQ(Run(), 0);

  ResetPlatform();
  SetVirtualUtcDate(20270104);
  SetStartMaze(StartMaze{StartMaze::kToday, 40, 36, 0});
  Display().Key(kbEnter);
  Check([] {
    EXPECT_EQ(TheMaze()->Day, 20270104u);
    EXPECT_EQ(TheMaze()->Number, DailyMazeNumber(20270104));
    EXPECT_EQ(GridOf(*TheMaze()), GridOfTriple(40, 36, DailyMazeNumber(20270104)));
  });
  Quit();
  EXPECT_EQ(Run(), 0);
}

}  // namespace

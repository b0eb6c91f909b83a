// The game's "~Options" menu as a player meets it, on the headless display: the
// trail, find-me and the pause, and the options' own file from one run to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/screen_saver.h"
#include "controls/menu.h"
#include "controls/message_box.h"
#include "game/extras_file.h"
#include "game/format_duration.h"
#include "game/maze.h"
#include "game/maze_application.h"
#include "platform/display.h"
#include "platform/displays/headless/headless_display.h"
#include "platform/graphics/cp437.h"
#include "platform/graphics/screen.h"
#include "platform/pc/clock.h"
#include "sessions/session_support.h"
#include "settings/config_file.h"
#include "settings/record/settings_record.h"
#include "settings/test_seams.h"
#include "support/headless_fixture.h"
#include "views/event.h"
#include "windows/static_text.h"

using namespace session;

namespace {

namespace fs = std::filesystem;

MenuBar* Bar() {
  for (View* view = TheApplication->First; view != nullptr; view = view->Next)
    if (auto* bar = dynamic_cast<MenuBar*>(view)) return bar;
  return nullptr;
}

std::vector<SubmenuItem*> Titles() {
  std::vector<SubmenuItem*> titles;
  for (View* view = Bar()->First; view != nullptr; view = view->Next)
    if (auto* title = dynamic_cast<SubmenuItem*>(view)) titles.push_back(title);
  return titles;
}

std::vector<MenuItem*> Entries(const SubmenuItem& title) {
  std::vector<MenuItem*> entries;
  for (View* view = title.Box->First; view != nullptr; view = view->Next)
    if (auto* entry = dynamic_cast<MenuItem*>(view); entry != nullptr && entry->Command != 0)
      entries.push_back(entry);
  return entries;
}

// The screen pixel at the top left of grid square [gx, gy]'s inside.
// The part of the maze the loupe shows is taken into account.
uint8_t SquarePixel(int gx, int gy) {
  const Maze* maze = TheMaze();
  return TheScreen().Pixel(maze->OriginX + int(std::lround((gx - 1 - maze->ViewX()) * maze->ScaleX)) + 1,
                           maze->OriginY + int(std::lround((gy - 1 - maze->ViewY()) * maze->ScaleY)) + 1);
}

int ViewCount(const View& view, uint8_t color) {
  int count = 0;
  for (int y = view.OriginY; y <= view.OriginY + view.Height; ++y)
    for (int x = view.OriginX; x <= view.OriginX + view.Width; ++x) count += TheScreen().Pixel(x, y) == color;
  return count;
}

std::vector<uint8_t> ScreenPixels() {
  const Screen& screen = TheScreen();
  return {screen.Data(), screen.Data() + size_t(screen.Width()) * size_t(screen.Height())};
}

// A corridor across the top row, drawn: the player walks right from [2, 2].
void OpenTopRow() {
  Maze* maze = TheMaze();
  for (int x = 2; x <= 2 * maze->MazeWidth; ++x) maze->Square(x, 2) = sqOpen;
  maze->Draw();
}

class OptionsSession : public ProgramDirSession {
 protected:
  fs::path OptionsFile() const { return dir_ / "qzlaby.OPT"; }
  fs::path ConfigFile() const { return dir_ / "qzlaby.CFG"; }
  void Quit() {
    Display().Key(kbAltX);
    Display().Key(Plain('o'));
  }
};

// The new title sits right of "Aide", drawn as the others are; the designed
// titles keep their places, and its box holds the three entries with their keys.
TEST_F(OptionsSession, TheOptionsMenuLiesRightOfAideAndOpensWithAltO) {
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);
  Check([] {
    const std::vector<SubmenuItem*> titles = Titles();
    ASSERT_EQ(titles.size(), 4u);
    std::vector<std::string> captions;
    std::vector<std::pair<int, int>> places;
    for (const SubmenuItem* title : titles) {
      captions.emplace_back(StrView(title->Caption));
      places.emplace_back(title->OriginX, title->OriginY);
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"Labyrinthe", "Niveaux", "Aide", "Options"}));
    // 8 pixels a character with the tilde, 16 more, 2 between titles.
    EXPECT_EQ(places, (std::vector<std::pair<int, int>>{{9, 23}, {115, 23}, {197, 23}, {255, 23}}));
    EXPECT_EQ(titles[3]->Width, 80);
    EXPECT_EQ(titles[3]->HelpContext, 17);
    // Drawn as a raised button: its face and, in its middle, the caption's letters
    // in the text colour and the "O" in the hot-key colour.
    const Screen& s = TheScreen();
    int text = 0, hot = 0;
    for (int y = 23; y <= 39; ++y)
      for (int x = 255; x <= 335; ++x) {
        text += s.Pixel(x, y) == Settings.ButtonTextColor;
        hot += s.Pixel(x, y) == Settings.ButtonHotKeyColor;
      }
    EXPECT_GT(text, 40);
    EXPECT_GT(hot, 5);
    EXPECT_EQ(s.Pixel(260, 31), Settings.ButtonFaceColor);
  });
  d.Key(Alt('O'));
  Check([] {
    SubmenuItem* options = Titles()[3];
    EXPECT_NE(options->MenuFlags & mfOpen, 0);
    EXPECT_EQ(options->Box->OriginX, 255);
    EXPECT_EQ(options->Box->OriginY, 41);
    std::vector<std::string> captions;
    std::vector<uint16_t> commands, keys, helps;
    for (const MenuItem* entry : Entries(*options)) {
      captions.emplace_back(StrView(entry->Caption));
      commands.push_back(entry->Command);
      keys.push_back(entry->ShortcutKey);
      helps.push_back(entry->HelpContext);
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"  Traces", "  Loupe", "Où suis-je ?"_cp, "Pause",
                                                  "Labyrinthe précédent"_cp, "Numéro..."_cp, "Labyrinthe du jour",
                                                  "Records..."}));
    EXPECT_EQ(commands, (std::vector<uint16_t>{118, 122, 119, 120, 121, 123, 124, 125}));
    EXPECT_EQ(keys, (std::vector<uint16_t>{kbCtrlT, kbCtrlL, kbF2, 0, kbCtrlZ, 0, 0, 0}));
    EXPECT_EQ(helps, (std::vector<uint16_t>{18, 22, 19, 20, 21, 23, 24, 25}));
    Headless()->SaveSnapshot(SNAPSHOT_DIR "/session_options_menu.png");
  });
  d.Key(kbEsc);
  d.Key(kbEsc);
  Check([] {
    EXPECT_EQ(OpenMenuBoxes(), 0);
    EXPECT_EQ(Bar()->State & stActive, 0);
  });
  Quit();
  EXPECT_EQ(Run(), 0);
  // Opening the menu saves nothing.
  EXPECT_FALSE(fs::exists(OptionsFile()));
}

// F1 on the options' title and on each entry opens its page; the designed
// menus keep giving the general page.
TEST_F(OptionsSession, F1OnTheOptionsAndTheirEntriesOpensTheirPages) {
  // The help file beside the program, wherever the test runs.
  fs::copy_file(BUILD_DIR "/qzlaby.HLP", dir_ / "qzlaby.HLP");
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);
  const std::vector<std::pair<int, std::string>> pages{
      {18, "%Traces"}, {22, "%Loupe"}, {19, "%Où suis-je ?"_cp}, {20, "%Pause"}, {21, "%Labyrinthe précédent"_cp},
      {23, "%Numéro d'un labyrinthe"_cp}, {24, "%Labyrinthe du jour"}};
  bool first = true;
  for (const auto& [context, heading] : pages) {
    // The box keeps its entry between openings: Down goes to the next one.
    d.Key(Alt('O'));
    if (!first) d.Key(kbDown);
    first = false;
    d.Key(kbF1);
    Check([context = context, heading = heading] {
      ExpectPageNow(context);
      EXPECT_EQ(Heading(context), heading);
    });
    d.Key(kbEsc);  // the help window; the box closed with its opening
    d.Key(kbEsc);  // the bar
    Check([] {
      EXPECT_EQ(ModalStack, nullptr);
      EXPECT_EQ(OpenMenuBoxes(), 0);
      EXPECT_EQ(Bar()->State & stActive, 0);
    });
  }
  d.Key(Alt('O'));
  d.Key(kbEsc);  // the box: the bar stays on "Options"
  d.Key(kbF1);
  Check([] {
    ExpectPageNow(17);
    EXPECT_EQ(Heading(17), "%Le menu Options");
  });
  d.Key(kbEsc);
  d.Key(kbEsc);
  d.Keys({Alt('V'), kbF1});
  Check([] { ExpectPageNow(2); });
  d.Key(kbEsc);
  d.Key(kbEsc);
  d.Key(kbEsc);
  Quit();
  EXPECT_EQ(Run(), 0);
}

// Off, a left square is floor as designed; Ctrl+T shows the trail behind the
// player, marks the entry and saves; Ctrl+T again paints it back as floor; a new
// maze starts with none.
TEST_F(OptionsSession, TheTrailShowsBehindThePlayerAndGoesWithCtrlT) {
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);
  Check(OpenTopRow);
  d.Keys({kbRight, kbRight});
  Check([] {
    EXPECT_FALSE(TheMaze()->TrailShown());
    EXPECT_EQ(SquarePixel(2, 2), 7);
    EXPECT_EQ(SquarePixel(3, 2), 7);
    EXPECT_EQ(SquarePixel(4, 2), 14);
    EXPECT_EQ(Maze::TrailColor(), 1);  // dark blue on the default light grey floor
  });
  d.Key(kbCtrlT);
  Check([this] {
    EXPECT_TRUE(TheMaze()->TrailShown());
    EXPECT_EQ(SquarePixel(2, 2), 1);
    EXPECT_EQ(SquarePixel(3, 2), 1);
    EXPECT_EQ(SquarePixel(4, 2), 14);
    EXPECT_EQ(SquarePixel(5, 2), 7);
    EXPECT_EQ(StrView(Entries(*Titles()[3])[0]->Caption), "\xFB Traces");
    EXPECT_EQ(ReadBytes(OptionsFile()), (std::vector<uint8_t>{'Q', 'X', 1, 1}));
  });
  d.Keys({kbRight, kbRight});
  Check([] {
    for (int x = 2; x <= 5; ++x) EXPECT_EQ(SquarePixel(x, 2), 1) << x;
    EXPECT_EQ(SquarePixel(6, 2), 14);
    EXPECT_TRUE(TheMaze()->LeftByPlayer(5, 2));
    EXPECT_FALSE(TheMaze()->LeftByPlayer(6, 2));
  });
  // The trail holds over a full repaint.
  Check([] {
    const std::vector<uint8_t> shown = ScreenPixels();
    RedrawAll();
    EXPECT_EQ(ScreenPixels(), shown);
  });
  d.Key(kbCtrlT);
  Check([this] {
    EXPECT_FALSE(TheMaze()->TrailShown());
    EXPECT_EQ(ViewCount(*TheMaze(), 1), 0);
    for (int x = 2; x <= 5; ++x) EXPECT_EQ(SquarePixel(x, 2), 7) << x;
    EXPECT_EQ(StrView(Entries(*Titles()[3])[0]->Caption), "  Traces");
    EXPECT_EQ(ReadBytes(OptionsFile()), (std::vector<uint8_t>{'Q', 'X', 1, 0}));
    // Off, the maze is as a fresh designed repaint draws it.
    const std::vector<uint8_t> shown = ScreenPixels();
    RedrawAll();
    EXPECT_EQ(ScreenPixels(), shown);
  });
  d.Key(kbCtrlT);
  d.Keys({Alt('L'), Plain('n')});
  Check([] {
    EXPECT_TRUE(TheMaze()->TrailShown());
    EXPECT_FALSE(TheMaze()->LeftByPlayer(2, 2));
    EXPECT_EQ(ViewCount(*TheMaze(), 1), 0);
  });
  Quit();
  EXPECT_EQ(Run(), 0);
}

// With the solution shown and the trail on, the way the player walks stays light
// blue; dead ends the player walked into show the trail.
TEST_F(OptionsSession, TheSolutionStaysWhereThePlayerWalksItWithTheTrailOn) {
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);
  d.Key(kbCtrlT);
  d.Keys({Alt('L'), Plain('s')});
  std::vector<std::pair<int, int>> walked;
  // The keys are scripted once the way is known: what follows is scripted after them.
  Check([&] {
    const std::vector<uint16_t> keys = WayOut(*TheMaze());
    ASSERT_GE(keys.size(), 6u);
    int x = 2, y = 2;
    for (size_t i = 0; i < 6; ++i) {
      walked.emplace_back(x, y);
      x += keys[i] == kbRight ? 1 : keys[i] == kbLeft ? -1 : 0;
      y += keys[i] == kbDown ? 1 : keys[i] == kbUp ? -1 : 0;
      d.Key(keys[i]);
    }
    Check([&] {
      // The start is no square of the way shown; the player left it.
      EXPECT_EQ(SquarePixel(2, 2), 1);
      for (size_t i = 1; i < walked.size(); ++i)
        EXPECT_EQ(SquarePixel(walked[i].first, walked[i].second), 9) << walked[i].first << ", " << walked[i].second;
    });
    d.Key(kbCtrlT);
    Check([&] {
      // Off: the squares left are floor, as the designed walk leaves them.
      for (const auto& [wx, wy] : walked) EXPECT_EQ(SquarePixel(wx, wy), 7) << wx << ", " << wy;
    });
    Quit();
  });
  EXPECT_EQ(Run(), 0);
}

// The mark before an option turned on is drawn: one character cell of the
// entry changes, where the caption's first space was, and nothing else.
TEST_F(OptionsSession, TheMarkOfAnOptionOnIsDrawnBeforeItsCaption) {
  HeadlessDisplay& d = Display();
  struct Shown {
    std::vector<uint8_t> pixels;
    int width = 0;
  };
  const auto entry_pixels = [](Shown& shown) {
    const MenuItem& entry = *Entries(*Titles()[3])[0];
    shown = {{}, entry.Width + 1};
    for (int y = entry.OriginY; y <= entry.OriginY + entry.Height; ++y)
      for (int x = entry.OriginX; x <= entry.OriginX + entry.Width; ++x) shown.pixels.push_back(TheScreen().Pixel(x, y));
  };
  Shown off, on;
  d.Key(kbEnter);
  d.Key(Alt('O'));
  Check([&] { entry_pixels(off); });
  d.Key(kbEsc);
  d.Key(kbCtrlT);
  d.Key(Alt('O'));
  Check([&] { entry_pixels(on); });
  d.Key(kbEsc);
  Check([&] {
    ASSERT_EQ(off.pixels.size(), on.pixels.size());
    int changed = 0, left = on.width, right = -1;
    for (size_t i = 0; i < on.pixels.size(); ++i) {
      if (on.pixels[i] == off.pixels[i]) continue;
      ++changed;
      left = std::min(left, int(i % size_t(on.width)));
      right = std::max(right, int(i % size_t(on.width)));
    }
    EXPECT_GT(changed, 8);  // a glyph, not a blank cell
    EXPECT_LT(right - left, 8) << "from column " << left << " to " << right;
  });
  Quit();
  EXPECT_EQ(Run(), 0);
}

// The trail's setting survives a restart in its own file, and the 40-byte
// configuration file stays byte for byte what it was.
TEST_F(OptionsSession, TheTrailSurvivesARestartAndTheConfigurationFileIsUntouched) {
  const PlayerConfig config(ConfigFile(), 200);
  const auto run = [&](bool trail_at_start, bool toggle) {
    ResetPlatform();
    HeadlessDisplay& d = Display();
    d.Key(kbEnter);
    Check([trail_at_start] {
      EXPECT_EQ(Settings.MouseRepeat, 200);
      EXPECT_EQ(TheMaze()->TrailShown(), trail_at_start);
      EXPECT_EQ(StrView(Entries(*Titles()[3])[0]->Caption), trail_at_start ? "\xFB Traces" : "  Traces");
    });
    if (toggle) d.Key(kbCtrlT);
    Quit();
    EXPECT_EQ(Run(), 0);
  };
  run(false, true);
  EXPECT_EQ(ReadBytes(OptionsFile()), (std::vector<uint8_t>{'Q', 'X', 1, 1}));
  run(true, false);
  run(true, true);
  EXPECT_EQ(ReadBytes(OptionsFile()), (std::vector<uint8_t>{'Q', 'X', 1, 0}));
  run(false, false);
  config.ExpectUntouched();
  // Only the two files: no new file of a save left behind.
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(dir_)) files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"qzlaby.CFG", "qzlaby.OPT"}));
}

// Where the program's folder takes no new files, the options go to the user's
// configuration folder, as the configuration file does, and are read from there.
TEST_F(OptionsSession, ANonWritableProgramFolderSendsTheOptionsToTheUsersFolder) {
  ScratchFolder home("qzlaby-options-home");
  ASSERT_FALSE(home.path().empty());
  const char* const xdg = std::getenv("XDG_CONFIG_HOME");
  const std::string kept_xdg = xdg != nullptr ? xdg : "";
  setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
  bool (*const writable)(const std::string&) = ProgramDirectoryWritable;
  ProgramDirectoryWritable = [](const std::string&) { return false; };
  const fs::path user = fs::path(home.path()) / "qzlaby" / "qzlaby.OPT";
  for (const bool trail_at_start : {false, true}) {
    ResetPlatform();
    Display().Key(kbEnter);
    Check([trail_at_start] { EXPECT_EQ(TheMaze()->TrailShown(), trail_at_start); });
    if (!trail_at_start) Display().Key(kbCtrlT);
    Quit();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(ReadBytes(user), (std::vector<uint8_t>{'Q', 'X', 1, 1}));
    EXPECT_FALSE(fs::exists(OptionsFile()));
  }
  ProgramDirectoryWritable = writable;
  if (xdg != nullptr)
    setenv("XDG_CONFIG_HOME", kept_xdg.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

// A damaged options file leaves every option off, and the game goes on.
TEST_F(OptionsSession, ADamagedOptionsFileLeavesTheOptionsOff) {
  const std::vector<std::vector<uint8_t>> damaged{
      {'Q', 'X', 1}, {'Q', 'X', 1, 1, 0}, {'Q', 'Y', 1, 1}, {'Q', 'X', 2, 1}, {}};
  for (const std::vector<uint8_t>& bytes : damaged) {
    SCOPED_TRACE(bytes.size());
    std::ofstream(OptionsFile(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    ResetPlatform();
    Display().Key(kbEnter);
    Check([] { EXPECT_FALSE(TheMaze()->TrailShown()); });
    Quit();
    EXPECT_EQ(Run(), 0);
  }
}

// F2: the player's square blinks black six times in a second while the exit's
// opening is outlined; afterwards the picture is as before.
TEST_F(OptionsSession, FindMeBlinksThePlayerAndOutlinesTheExit) {
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);
  Level('a', 100, 90);
  std::vector<uint8_t> before;
  std::vector<int> player;
  int outline_pixels = 0;
  Check([&] { before = ScreenPixels(); });
  d.Key(kbF2);
  for (int phase = 0; phase < 12; ++phase) {
    d.Wait(phase == 0 ? 40 : 83);
    d.Call([&] {
      player.push_back(SquarePixel(2, 2));
      if (outline_pixels == 0) {
        const std::vector<uint8_t> now = ScreenPixels();
        const Maze& maze = *TheMaze();
        const int ex = maze.OriginX + int(std::lround(200 * maze.ScaleX));
        const int ey = maze.OriginY + int(std::lround(179 * maze.ScaleY));
        // Black pixels near the exit that were not black before.
        for (int y = ey - 8; y <= ey + 8; ++y)
          for (int x = ex - 8; x <= maze.OriginX + maze.Width; ++x) {
            const size_t i = size_t(y) * size_t(TheScreen().Width()) + size_t(x);
            outline_pixels += now[i] == 0 && before[i] != 0;
          }
      }
    });
  }
  Check([&] {
    EXPECT_EQ(player, (std::vector<int>{0, 14, 0, 14, 0, 14, 0, 14, 0, 14, 0, 14}));
    EXPECT_GT(outline_pixels, 20);
    EXPECT_EQ(ScreenPixels(), before);
  });
  Quit();
  EXPECT_EQ(Run(), 0);
}

// "Pause" covers the maze and stops the clock, the title says so; a key ends it,
// and the win's time leaves the pause out.
TEST_F(OptionsSession, PauseCoversTheMazeAndItsTimeIsLeftOut) {
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);
  int32_t start = 0;
  std::vector<uint8_t> shown;
  Check([&] {
    start = TheMaze()->StartTime;
    SetVirtualTimeOfDay(uint32_t(start + 10) * 1000);
  });
  d.Keys({Alt('O'), Plain('p')});
  Check([&] {
    const Maze& maze = *TheMaze();
    EXPECT_TRUE(maze.Covered());
    EXPECT_EQ(ViewCount(maze, 14), 0);  // no player
    EXPECT_EQ(ViewCount(maze, 7), 0);   // no floor
    EXPECT_GT(ViewCount(maze, 15), 20);  // "Pause"
    EXPECT_EQ(DisplayStatus(), "Labyrinthe — 20 × 18 n° " + std::to_string(TheMaze()->Number) + " — 0:10 — pause");
    SetVirtualTimeOfDay(uint32_t(start + 110) * 1000);
  });
  Check([&] {
    EXPECT_EQ(DisplayStatus(), "Labyrinthe — 20 × 18 n° " + std::to_string(TheMaze()->Number) + " — 0:10 — pause");
    EXPECT_TRUE(TheMaze()->Covered());
  });
  d.Key(kbRight);  // ends the pause, moves nothing
  Check([&] {
    const Maze& maze = *TheMaze();
    EXPECT_FALSE(maze.Covered());
    EXPECT_EQ(maze.PlayerX, 2);
    EXPECT_EQ(DisplayStatus(), "Labyrinthe — 20 × 18 n° " + std::to_string(TheMaze()->Number) + " — 0:10");
    shown = ScreenPixels();
    RedrawAll();
    EXPECT_EQ(ScreenPixels(), shown);
    const std::vector<uint16_t> keys = WayOut(maze);
    for (size_t i = 0; i + 1 < keys.size(); ++i) d.Key(keys[i]);
    d.Call([&] { SetVirtualTimeOfDay(uint32_t(start + 125) * 1000); });
    d.Key(keys.back());
    Check([] {
      ASSERT_NE(ModalStack, nullptr);
      auto* box = dynamic_cast<MessageBox*>(ModalStack->Executed);
      ASSERT_NE(box, nullptr);
      std::string text;
      for (View* view = box->First; view != nullptr; view = view->Next)
        if (auto* line = dynamic_cast<StaticText*>(view)) text = StrView(line->Text);
      EXPECT_NE(text.find(FormatDuration(25)), std::string::npos) << text;
    });
    d.Key(Plain('n'));
    Quit();
  });
  EXPECT_EQ(Run(), 0);
}

// Ctrl+Z after a new maze (here a level) brings back the maze being played,
// with the player's square, the trail and the time played, once.
TEST_F(OptionsSession, CtrlZBringsBackThePreviousMazeOnce) {
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);
  d.Key(kbCtrlT);
  int32_t start = 0;
  std::vector<uint8_t> grid, shown;
  std::pair<int, int> square;
  Check([&] {
    start = TheMaze()->StartTime;
    const std::vector<uint16_t> keys = WayOut(*TheMaze());
    for (size_t i = 0; i < 5; ++i) d.Key(keys[i]);
    Check([&] {
      square = {TheMaze()->PlayerX, TheMaze()->PlayerY};
      grid = GridOf(*TheMaze());
      shown = ScreenPixels();
      SetVirtualTimeOfDay(uint32_t(start + 40) * 1000);
    });
    Level('m', 40, 36);
    Check([&] {
      EXPECT_NE(GridOf(*TheMaze()), grid);
      SetVirtualTimeOfDay(uint32_t(start + 100) * 1000);
    });
    d.Key(kbCtrlZ);
    Check([&] {
      const Maze& maze = *TheMaze();
      EXPECT_EQ(maze.MazeWidth, 20);
      EXPECT_EQ(maze.MazeHeight, 18);
      EXPECT_EQ(GridOf(maze), grid);
      EXPECT_EQ(std::make_pair(int(maze.PlayerX), int(maze.PlayerY)), square);
      EXPECT_TRUE(maze.LeftByPlayer(2, 2));
      EXPECT_EQ(maze.Clock.Seconds(Now()), 40);
      EXPECT_EQ(DisplayStatus(), "Labyrinthe — 20 × 18 n° " + std::to_string(TheMaze()->Number) + " — 0:40");
      // The same picture as before the level: the trail, the player, the walls.
      EXPECT_EQ(ScreenPixels(), shown);
    });
    d.Key(kbCtrlZ);  // a second time: nothing
    Check([&] {
      EXPECT_EQ(TheMaze()->MazeWidth, 20);
      EXPECT_EQ(GridOf(*TheMaze()), grid);
      EXPECT_FALSE(TheMaze()->CanTakeBack());
    });
    Quit();
  });
  EXPECT_EQ(Run(), 0);
}

// After a won maze's "Oui", Ctrl+Z gives the won maze back with the player one
// step before the exit and the time of the win.
TEST_F(OptionsSession, CtrlZAfterAWinBringsTheWonMazeBack) {
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);
  std::vector<uint8_t> grid;
  Check([&] {
    grid = GridOf(*TheMaze());
    const int32_t start = TheMaze()->StartTime;
    const std::vector<uint16_t> keys = WayOut(*TheMaze());
    for (size_t i = 0; i + 1 < keys.size(); ++i) d.Key(keys[i]);
    d.Call([start] { SetVirtualTimeOfDay(uint32_t(start + 75) * 1000); });
    d.Key(keys.back());
    d.Wait(1000);
    d.Key(Plain('o'));
    Check([&, start] {
      EXPECT_NE(GridOf(*TheMaze()), grid);
      SetVirtualTimeOfDay(uint32_t(start + 200) * 1000);
    });
    d.Key(kbCtrlZ);
    Check([&] {
      const Maze& maze = *TheMaze();
      EXPECT_EQ(ModalStack, nullptr);
      EXPECT_EQ(GridOf(maze), grid);
      EXPECT_EQ(maze.PlayerX, 2 * maze.MazeWidth);
      EXPECT_EQ(maze.PlayerY, 2 * maze.MazeHeight);
      EXPECT_EQ(maze.Clock.Seconds(Now()), 75);
      EXPECT_EQ(SquarePixel(maze.PlayerX, maze.PlayerY), 14);
    });
    d.Key(kbRight);  // the exit again: the win box
    Check([] {
      ASSERT_NE(ModalStack, nullptr);
      EXPECT_EQ(ModalStack->Executed->HelpContext, 13);
    });
    d.Key(Plain('n'));
    Quit();
  });
  EXPECT_EQ(Run(), 0);
}

// The loupe on a 100 x 90 maze: the player's square at least as large as on a
// 20 x 18 maze, the view moved by whole squares to keep the player a quarter of
// it from its edges, and the whole maze back when it is turned off.
class LoupeSession : public OptionsSession, public ::testing::WithParamInterface<const char*> {};

TEST_P(LoupeSession, TheLoupeShowsThePlayerLargeAndFollowsHim) {
  setenv("BGIDRIV", GetParam(), 1);
  ResetPlatform();
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);
  int at_20x18 = 0;
  Check([&] { at_20x18 = ViewCount(*TheMaze(), 14); });
  Level('a', 100, 90);
  Check([&] { EXPECT_LT(ViewCount(*TheMaze(), 14), at_20x18); });
  d.Key(kbCtrlL);
  Check([&] {
    const Maze& maze = *TheMaze();
    EXPECT_TRUE(maze.LoupeShown());
    EXPECT_GE(ViewCount(maze, 14), at_20x18);
    EXPECT_DOUBLE_EQ(maze.ScaleX, (maze.Width - 1) / 41.0);
    EXPECT_DOUBLE_EQ(maze.ScaleY, (maze.Height - 1) / 37.0);
    EXPECT_EQ(maze.ViewX(), 0);
    EXPECT_EQ(maze.ViewY(), 0);
    EXPECT_EQ(SquarePixel(2, 2), 14);
    // The walls at the loupe's scale: the top-left post fills its square.
    EXPECT_EQ(TheScreen().Pixel(maze.OriginX, maze.OriginY), 8);
    EXPECT_EQ(TheScreen().Pixel(maze.OriginX + int(maze.ScaleX) - 2, maze.OriginY + 1), 8);
    EXPECT_EQ(ReadBytes(OptionsFile()), (std::vector<uint8_t>{'Q', 'X', 1, 2}));
    // The rest of the screen, and the view itself, as a full repaint draws them.
    const std::vector<uint8_t> shown = ScreenPixels();
    RedrawAll();
    EXPECT_EQ(ScreenPixels(), shown);
  });
  Check(OpenTopRow);
  // 41 squares across, 10 kept on each side: the view starts moving when the
  // player reaches square 32, one square a step, and stops at the maze's edge.
  int at = 2;
  const auto walk_to = [&](int x, int view_x) {
    for (; at < x; ++at) d.Key(kbRight);
    Check([x, view_x] {
      const Maze& maze = *TheMaze();
      EXPECT_EQ(maze.PlayerX, x);
      EXPECT_EQ(maze.ViewX(), view_x) << x;
      EXPECT_EQ(maze.ViewY(), 0);
      EXPECT_EQ(SquarePixel(x, 2), 14) << x;
      EXPECT_EQ(SquarePixel(x - 1, 2), 7) << x;
      const std::vector<uint8_t> shown = ScreenPixels();
      RedrawAll();
      EXPECT_EQ(ScreenPixels(), shown) << x;
    });
  };
  walk_to(31, 0);
  walk_to(32, 1);
  walk_to(33, 2);
  walk_to(100, 69);
  walk_to(200, 160);
  // Find-me with the exit's opening out of the view: the player blinks, and the
  // picture is as it was.
  std::vector<uint8_t> before;
  Check([&] { before = ScreenPixels(); });
  d.Key(kbF2);
  d.Wait(40);
  d.Call([] { EXPECT_EQ(SquarePixel(200, 2), 0); });
  d.Wait(1000);  // the blink's second
  Check([&] { EXPECT_EQ(ScreenPixels(), before); });
  d.Key(kbCtrlL);
  Check([] {
    const Maze& maze = *TheMaze();
    EXPECT_FALSE(maze.LoupeShown());
    EXPECT_DOUBLE_EQ(maze.ScaleX, (maze.Width - 1) / 201.0);
    EXPECT_DOUBLE_EQ(maze.ScaleY, (maze.Height - 1) / 181.0);
    EXPECT_EQ(maze.ViewX(), 0);
    EXPECT_EQ(TheScreen().Pixel(9, 41), 8);
    EXPECT_EQ(SquarePixel(200, 2), 14);
    const std::vector<uint8_t> shown = ScreenPixels();
    RedrawAll();
    EXPECT_EQ(ScreenPixels(), shown);
  });
  Quit();
  EXPECT_EQ(Run(), 0);
}

INSTANTIATE_TEST_SUITE_P(VgaAndEga, LoupeSession, ::testing::Values("HEADLESS;2", "HEADLESS;1"));

}  // namespace

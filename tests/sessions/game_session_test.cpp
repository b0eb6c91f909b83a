// The whole game as a player meets it, on the headless display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <queue>
#include <vector>

#include "app/application.h"
#include "game/main_body.h"
#include "game/maze.h"
#include "game/maze_application.h"
#include "platform/graph.h"
#include "platform/headless_display.h"
#include "platform/key_translation.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "support/headless_fixture.h"
#include "views/event.h"
#include "views/mouse.h"
#include "windows/icon_file.h"

namespace {

Maze* TheMaze() { return static_cast<MazeApplication*>(TheApplication)->TheMaze; }

// The arrow keys that walk from the player's square to the exit opening.
std::vector<uint16_t> WayOut(const Maze& maze) {
  const int w = 2 * maze.MazeWidth + 1, h = 2 * maze.MazeHeight + 1;
  std::vector<int> from(size_t((w + 2) * (h + 2)), -1);
  auto index = [&](int x, int y) { return y * (w + 2) + x; };
  std::queue<std::pair<int, int>> queue;
  queue.push({maze.PlayerX, maze.PlayerY});
  from[size_t(index(maze.PlayerX, maze.PlayerY))] = index(maze.PlayerX, maze.PlayerY);
  const int goal = index(w, h - 1);
  while (!queue.empty()) {
    auto [x, y] = queue.front();
    queue.pop();
    for (int d = 0; d < 4; ++d) {
      const int nx = x + DirectionX(d), ny = y + DirectionY(d);
      if (nx < 1 || ny < 1 || nx > w || ny > h || maze.Square(nx, ny) != sqOpen) continue;
      if (from[size_t(index(nx, ny))] != -1) continue;
      from[size_t(index(nx, ny))] = index(x, y);
      queue.push({nx, ny});
    }
  }
  std::vector<uint16_t> keys;
  for (int at = goal; from[size_t(at)] != at; at = from[size_t(at)]) {
    const int prev = from[size_t(at)];
    const int dx = at % (w + 2) - prev % (w + 2), dy = at / (w + 2) - prev / (w + 2);
    keys.insert(keys.begin(), dx == 1 ? kbRight : dx == -1 ? kbLeft : dy == 1 ? kbDown : kbUp);
  }
  return keys;
}

uint16_t Alt(char letter) { return AltKeyCode(uint8_t(letter)); }
uint16_t Plain(char letter) { return KeyCodeForChar(uint8_t(letter)); }

class GameSession : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPlatform();
    setenv("BGIDRIV", "HEADLESS;2", 1);
  }
  void TearDown() override { unsetenv("BGIDRIV"); }
  HeadlessDisplay& Display() { return *Headless(); }
  // Runs the check once the program has settled after the previous input.
  void Check(std::function<void()> fn) {
    Display().Wait(500);
    Display().Call(std::move(fn));
  }
  void Level(char letter, int w, int h) {
    Display().Keys({Alt('V'), Plain(letter)});
    Check([=] {
      EXPECT_EQ(TheMaze()->MazeWidth, w);
      EXPECT_EQ(TheMaze()->MazeHeight, h);
    });
  }
  // Walks out of the maze as it is once the program has taken the previous input,
  // then scripts what follows (steps are appended, so the rest waits until then).
  void WalkOut(std::function<void()> then) {
    Check([this, then] {
      for (uint16_t key : WayOut(*TheMaze())) Display().Key(key);
      then();
    });
  }
};

TEST_F(GameSession, PlaysTheWholeGame) {
  HeadlessDisplay& d = Display();
  d.Key(kbEnter);  // the welcome box
  Check([] {
    ASSERT_NE(TheMaze(), nullptr);
    EXPECT_EQ(TheMaze()->MazeWidth, 20);
    EXPECT_EQ(TheMaze()->MazeHeight, 18);
  });
  Level('i', 10, 8);
  Level('f', 20, 18);
  Level('m', 40, 36);
  Level('d', 60, 54);
  Level('t', 80, 72);
  Level('a', 100, 90);
  Level('i', 10, 8);
  // The same level again generates nothing.
  std::vector<uint8_t> grid;
  Check([&] { grid.assign(&TheMaze()->Grid[0][0], &TheMaze()->Grid[0][0] + sizeof TheMaze()->Grid); });
  d.Keys({Alt('V'), Plain('i')});
  Check([&] {
    EXPECT_TRUE(std::equal(grid.begin(), grid.end(), &TheMaze()->Grid[0][0]));
  });
  // Custom size: 9 is refused with the error box, 30 x 25 accepted.
  d.Keys({Alt('V'), Plain('p')});
  Check([] { Headless()->SaveSnapshot(SNAPSHOT_DIR "/session_size_dialog.png"); });
  d.Keys({kbBackspace, kbBackspace, Plain('9'), kbEnter});
  Check([] { Headless()->SaveSnapshot(SNAPSHOT_DIR "/session_size_error.png"); });
  d.Key(kbEnter);  // the error box
  // Enter left the focus on "Ok": click back into the width field.
  d.Click(260, 200);
  d.Keys({kbBackspace, Plain('3'), Plain('0'), kbTab, kbBackspace, Plain('2'), Plain('5'), kbEnter});
  Check([] {
    EXPECT_EQ(TheMaze()->MazeWidth, 30);
    EXPECT_EQ(TheMaze()->MazeHeight, 25);
  });
  // New maze, then the solution.
  Check([&] { grid.assign(&TheMaze()->Grid[0][0], &TheMaze()->Grid[0][0] + sizeof TheMaze()->Grid); });
  d.Keys({Alt('L'), Plain('n')});
  Check([&] {
    EXPECT_FALSE(std::equal(grid.begin(), grid.end(), &TheMaze()->Grid[0][0]));
  });
  d.Keys({Alt('L'), Plain('s')});
  Check([this] {
    const Maze* maze = TheMaze();
    int blue = 0;
    for (int y = maze->OriginY; y <= maze->OriginY + maze->Height; ++y)
      for (int x = maze->OriginX; x <= maze->OriginX + maze->Width; ++x)
        blue += TheScreen().Pixel(x, y) == 9;
    EXPECT_GT(blue, 100);
    Headless()->SaveSnapshot(SNAPSHOT_DIR "/session_solution.png");
  });
  // Walk out and decline the new maze: the player is back at the start. Then walk
  // out again and accept: a new maze.
  WalkOut([&] {
    Check([] { Headless()->SaveSnapshot(SNAPSHOT_DIR "/session_win.png"); });
    d.Key(Plain('n'));
    Check([&] {
      EXPECT_EQ(TheMaze()->PlayerX, 2);
      EXPECT_EQ(TheMaze()->PlayerY, 2);
      grid.assign(&TheMaze()->Grid[0][0], &TheMaze()->Grid[0][0] + sizeof TheMaze()->Grid);
    });
    WalkOut([&] {
      d.Key(Plain('o'));
      Check([&] {
        EXPECT_FALSE(std::equal(grid.begin(), grid.end(), &TheMaze()->Grid[0][0]));
        EXPECT_EQ(TheMaze()->PlayerX, 2);
      });
      // The about box.
      d.Keys({Alt('I'), Plain('p')});
      Check([] { Headless()->SaveSnapshot(SNAPSHOT_DIR "/session_about.png"); });
      d.Key(kbEnter);
      // Quit refused, then confirmed with the panel's Esc.
      d.Key(kbAltX);
      Check([] { Headless()->SaveSnapshot(SNAPSHOT_DIR "/session_quit.png"); });
      d.Key(Plain('n'));
      d.Key(kbEsc);
      d.Key(Plain('o'));
    });
  });
  EXPECT_EQ(RunForTest(MazeMainBody), 0);
  EXPECT_TRUE(d.ScriptDone());
  EXPECT_EQ(TheApplication, nullptr);
}

}  // namespace

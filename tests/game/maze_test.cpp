// The maze as a view: generation with its progress window and tones, drawing,
// the player's moves, the win and the solution drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/screen_saver.h"
#include "app/utilities/heap_string.h"
#include "game/maze.h"
#include "game_fixture.h"
#include "support/way_out_keys.h"
#include "platform/graphics/cp437.h"
#include "platform/pc/clock.h"
#include "platform/pc/random.h"
#include "platform/pc/speaker.h"
#include "windows/static_text.h"

namespace {

// The tones generation asks for, in order.
class ToneList : public GenerationObserver {
 public:
  void Tone(unsigned hertz) override { Tones.push_back(hertz); }
  std::vector<unsigned> Tones;
};

class MazeTest : public GameTest {
 protected:
  Maze* NewMaze(int w, int h) {
    StartApplication();
    auto* maze =
        new Maze(0, 18, int16_t(GetMaxX() - 118), int16_t(GetMaxY() - 50), int16_t(w), int16_t(h));
    TheApplication->Insert(maze);
    return maze;
  }
};

// A new maze takes the run time generator's next draw as its number and is the
// maze of that number: the grid is the one its own generator's draws give,
// each joined cell's tone sounds on the speaker (60..659 Hz) and the speaker
// ends silent; the player stands at the entrance and the clock runs from the
// end of generation. A number given makes that maze, drawing nothing else.
TEST_F(MazeTest, GeneratesTheMazeOfItsNumberWithItsTonesOnTheSpeaker) {
  StartApplication();
  for (auto [w, h] : {std::pair{10, 8}, {37, 11}, {100, 90}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    SetRandSeed(uint32_t(w * h));
    const auto number = uint32_t(Random(int(kMazeNumbers)));
    const int after = Random(1000000);
    SetRandSeed(uint32_t(w * h));
    ClearToneLog();
    auto* maze = new Maze(0, 18, 521, 429, int16_t(w), int16_t(h));
    EXPECT_EQ(maze->Number, number);
    EXPECT_EQ(maze->Day, 0u);
    EXPECT_EQ(Random(1000000), after);  // one draw of the run's generator, no more
    MazeGrid replay{int16_t(w), int16_t(h)};
    ToneList asked;
    replay.Generate(number, asked);
    EXPECT_TRUE(std::equal(&replay.Grid[0][0], &replay.Grid[0][0] + sizeof replay.Grid, &maze->Grid[0][0]));
    std::vector<unsigned> sounded;
    for (const ToneChange& change : ToneLog()) {
      if (change.hertz == 0) continue;
      sounded.push_back(change.hertz);
      EXPECT_GE(change.hertz, 60u);
      EXPECT_LE(change.hertz, 659u);
    }
    EXPECT_EQ(sounded, asked.Tones);
    EXPECT_FALSE(sounded.empty());
    ASSERT_FALSE(ToneLog().empty());
    EXPECT_EQ(ToneLog().back().hertz, 0u);
    EXPECT_EQ(maze->PlayerX, 2);
    EXPECT_EQ(maze->PlayerY, 2);
    EXPECT_TRUE(maze->Clock.Running());
    EXPECT_EQ(maze->StartTime, Now());
    // The same number again, given: the same grid, an ordinary maze, and the
    // run's generator untouched.
    SetRandSeed(5);
    const int first = Random(1000000);
    SetRandSeed(5);
    maze->Day = 20270104;
    maze->Generate(number);
    EXPECT_EQ(maze->Number, number);
    EXPECT_EQ(maze->Day, 0u);
    EXPECT_TRUE(std::equal(&replay.Grid[0][0], &replay.Grid[0][0] + sizeof replay.Grid, &maze->Grid[0][0]));
    EXPECT_EQ(Random(1000000), first);
    maze->Done(true);
  }
}

TEST_F(MazeTest, GenerationPutsBackTheScreenUnderTheProgressWindow) {
  Maze* maze = NewMaze(20, 18);
  maze->Draw();
  const std::string before = Snapshot("maze_before");
  std::vector<uint8_t> pixels;
  for (int y = 0; y <= GetMaxY(); ++y)
    for (int x = 0; x <= GetMaxX(); ++x) pixels.push_back(Pixel(x, y));
  maze->Generate();
  size_t i = 0;
  for (int y = 0; y <= GetMaxY(); ++y)
    for (int x = 0; x <= GetMaxX(); ++x) ASSERT_EQ(Pixel(x, y), pixels[i++]) << x << "," << y;
}

// The whole grid after Solve on a medium and on the largest maze: the one path
// is light blue, its cells and the passages between them; every other open
// square (the dead ends tried and painted back) shows the floor; walls are
// untouched; the exit opening stays unpainted; the player is yellow.
TEST_F(MazeTest, SolveLeavesExactlyThePathInLightBlue) {
  for (auto [w, h] : {std::pair{40, 36}, {100, 90}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    Maze* maze = NewMaze(w, h);
    maze->Draw();
    maze->Solve();
    for (int x = 1; x <= 2 * w + 1; ++x)
      for (int y = 1; y <= 2 * h + 1; ++y) ASSERT_LE(maze->Square(x, y), 1);
    const auto path = PathCells(*maze);
    ASSERT_FALSE(path.empty());
    const auto on_path = PathSquares(*maze);
    auto corner = [&](int gx, int gy) {
      const int px = int(std::lround((gx - 1) * maze->ScaleX)) + 1 + maze->OriginX;
      const int py = int(std::lround((gy - 1) * maze->ScaleY)) + 1 + maze->OriginY;
      return Pixel(px, py);
    };
    int blue = 0, floor = 0;
    for (int x = 1; x <= 2 * w + 1; ++x) {
      for (int y = 1; y <= 2 * h + 1; ++y) {
        if (x == 2 && y == 2) continue;  // the player stands there
        const uint8_t shown = corner(x, y);
        if (maze->Square(x, y) == sqWall) {
          ASSERT_EQ(shown, 8) << "wall " << x << "," << y;
        } else if (on_path[size_t(x)][size_t(y)]) {
          ASSERT_EQ(shown, 9) << "path " << x << "," << y;
          ++blue;
        } else {
          ASSERT_EQ(shown, 7) << "off the path " << x << "," << y;
          ++floor;
        }
      }
    }
    EXPECT_EQ(blue, int(2 * path.size() - 1) - 1);  // cells and passages, less the player's
    EXPECT_GT(floor, 0);
    EXPECT_EQ(corner(2 * w + 1, 2 * h), 7);  // the exit opening
    EXPECT_EQ(corner(2, 2), 14);
    TheApplication->Done(true);
  }
}

// The top-left inside pixel of grid square [x, y], in screen coordinates.
std::pair<int, int> SquareCorner(const Maze& maze, int x, int y) {
  return {maze.OriginX + int(std::lround((x - 1) * maze.ScaleX)) + 1,
          maze.OriginY + int(std::lround((y - 1) * maze.ScaleY)) + 1};
}

TEST_F(MazeTest, DrawRoundsToTheNearestPixelAndShadowsEveryWallBlock) {
  // 10 x 8 cells on 521 x 429 pixels: a column is 520 / 21 = 24.76 pixels wide,
  // a row 428 / 17 = 25.18 high.
  Maze* maze = NewMaze(10, 8);
  maze->Draw();
  const int x0 = maze->OriginX, y0 = maze->OriginY;
  ASSERT_EQ(x0, 9);
  ASSERT_EQ(y0, 41);
  // The post [3, 3]: grey from (50, 50) to (73, 75), its shadow's corner at (74, 76),
  // which rounding down would have put at (74, 75).
  EXPECT_EQ(Pixel(x0 + 50, y0 + 50), 8);
  EXPECT_EQ(Pixel(x0 + 73, y0 + 75), 8);
  EXPECT_EQ(Pixel(x0 + 74, y0 + 76), 0);
  EXPECT_EQ(Pixel(x0 + 75, y0 + 77), 7);  // inside the cell [4, 4]
  // The player on [2, 2]: yellow from (26, 26) to (49, 49), a floor-coloured rim.
  EXPECT_EQ(Pixel(x0 + 26, y0 + 26), 14);
  EXPECT_EQ(Pixel(x0 + 49, y0 + 49), 14);
  EXPECT_EQ(Pixel(x0 + 25, y0 + 25), 0);  // shadow corner of the post [1, 1]
  // The bottom-right post ends on the view's last column but one; the floor fills the rest.
  EXPECT_EQ(Pixel(x0 + 520, y0 + 428), 0);
  EXPECT_EQ(Pixel(x0 + 521, y0 + 429), 7);
}

TEST_F(MazeTest, ArrowKeysMoveOneSquareAndAreConsumedEvenAgainstAWall) {
  Maze* maze = NewMaze(10, 8);
  maze->Draw();
  auto press = [&](uint16_t key) {
    Event event;
    event.Kind = evKey;
    event.KeyCode = key;
    maze->HandleEvent(event);
    EXPECT_EQ(event.Kind, evNothing) << std::hex << key;
  };
  press(kbUp);  // the top border
  press(kbLeft);
  EXPECT_EQ(maze->PlayerX, 2);
  EXPECT_EQ(maze->PlayerY, 2);
  // The entrance cell is joined to its right or its lower neighbour.
  const bool right = maze->Square(3, 2) == sqOpen;
  ASSERT_TRUE(right || maze->Square(2, 3) == sqOpen);
  const uint16_t key = right ? kbRight : kbDown;
  press(key);
  EXPECT_EQ(maze->PlayerX, right ? 3 : 2);
  EXPECT_EQ(maze->PlayerY, right ? 2 : 3);
  auto [px, py] = SquareCorner(*maze, maze->PlayerX, maze->PlayerY);
  EXPECT_EQ(Pixel(px, py), 14);
  auto [sx, sy] = SquareCorner(*maze, 2, 2);
  EXPECT_EQ(Pixel(sx, sy), 7);
  press(key);  // the second press reaches the next cell
  EXPECT_EQ(maze->PlayerX, right ? 4 : 2);
  EXPECT_EQ(maze->PlayerY, right ? 2 : 4);
  Event other;
  other.Kind = evKey;
  other.KeyCode = kbEnter;
  maze->HandleEvent(other);
  EXPECT_EQ(other.Kind, evKey);  // not an arrow: left to others
}

// Started at 23:59:50 and won at 0:00:15: the win box counts 25 seconds, as the
// maze's clock does; declined, the maze keeps its start and its clock runs on.
TEST_F(MazeTest, AWinAcrossMidnightCountsOnFromTheStart) {
  SetVirtualTimeOfDay(uint32_t(kSecondsPerDay - 10) * 1000);
  Maze* maze = NewMaze(10, 8);
  EXPECT_EQ(maze->StartTime, kSecondsPerDay - 10);
  maze->Draw();
  const std::vector<uint16_t> keys = WayOut(*maze);
  auto press = [&](uint16_t key) {
    Event event;
    event.Kind = evKey;
    event.KeyCode = key;
    maze->HandleEvent(event);
  };
  for (size_t i = 0; i + 1 < keys.size(); ++i) press(keys[i]);
  EXPECT_EQ(maze->PlayerX, 2 * 10);
  EXPECT_EQ(maze->PlayerY, 2 * 8);
  SetVirtualTimeOfDay(15 * 1000);
  std::string shown = "(no win box)";
  Display().Wait(1000);  // past the signal tone
  Display().Call([&] {
    if (ModalStack == nullptr) return;
    for (View* view = static_cast<Group*>(ModalStack->Executed)->First; view != nullptr; view = view->Next)
      if (auto* text = dynamic_cast<StaticText*>(view)) shown = StrView(text->Text);
  });
  Display().Key(Plain('n'));
  press(keys.back());
  EXPECT_EQ(shown, "\r\r\x03" + "Bravo, vous avez résolu le labyringhthe en "_cp + "25\". On continue ?");
  EXPECT_EQ(maze->PlayerX, 2);
  EXPECT_EQ(maze->PlayerY, 2);
  EXPECT_EQ(maze->StartTime, kSecondsPerDay - 10);
  EXPECT_TRUE(maze->Clock.Running());
  EXPECT_EQ(maze->Clock.Seconds(Now()), 25 + (Now() - 15));
}

}  // namespace

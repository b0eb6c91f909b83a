#include <gtest/gtest.h>

#include <cmath>
#include <queue>
#include <random>
#include <vector>

#include "game/maze.h"
#include "game_fixture.h"
#include "platform/random.h"
#include "platform/speaker.h"

namespace {

// The cells on the way from (1, 1) to (W, H), found by a breadth-first search.
std::vector<std::pair<int, int>> PathCells(const Maze& maze) {
  const int w = maze.MazeWidth, h = maze.MazeHeight;
  std::vector<int> from((w + 1) * (h + 1), -1);
  std::queue<std::pair<int, int>> queue;
  queue.push({1, 1});
  from[1 * (h + 1) + 1] = 0;
  while (!queue.empty()) {
    auto [x, y] = queue.front();
    queue.pop();
    for (int d = 0; d < 4; ++d) {
      const int nx = x + DirectionX(d), ny = y + DirectionY(d);
      if (nx < 1 || ny < 1 || nx > w || ny > h) continue;
      if (maze.Square(2 * x + DirectionX(d), 2 * y + DirectionY(d)) != sqOpen) continue;
      if (from[nx * (h + 1) + ny] != -1) continue;
      from[nx * (h + 1) + ny] = x * (h + 1) + y;
      queue.push({nx, ny});
    }
  }
  std::vector<std::pair<int, int>> path;
  if (from[w * (h + 1) + h] == -1) return path;
  for (int at = w * (h + 1) + h; at != 0; at = from[at]) {
    path.push_back({at / (h + 1), at % (h + 1)});
    if (at == 1 * (h + 1) + 1) break;
  }
  return path;
}

int ReachableCells(const Maze& maze) {
  const int w = maze.MazeWidth, h = maze.MazeHeight;
  std::vector<bool> seen((w + 1) * (h + 1));
  std::vector<std::pair<int, int>> stack{{1, 1}};
  seen[1 * (h + 1) + 1] = true;
  int count = 0;
  while (!stack.empty()) {
    auto [x, y] = stack.back();
    stack.pop_back();
    ++count;
    for (int d = 0; d < 4; ++d) {
      const int nx = x + DirectionX(d), ny = y + DirectionY(d);
      if (nx < 1 || ny < 1 || nx > w || ny > h || seen[nx * (h + 1) + ny]) continue;
      if (maze.Square(2 * x + DirectionX(d), 2 * y + DirectionY(d)) != sqOpen) continue;
      seen[nx * (h + 1) + ny] = true;
      stack.push_back({nx, ny});
    }
  }
  return count;
}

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

TEST_F(MazeTest, GeneratesPerfectMazes) {
  for (auto [w, h] : {std::pair{10, 8}, {20, 18}, {100, 90}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    Maze* maze = NewMaze(w, h);
    int opened = 0;
    for (int x = 1; x <= 2 * w + 1; ++x) {
      for (int y = 1; y <= 2 * h + 1; ++y) {
        const uint8_t square = maze->Square(x, y);
        ASSERT_LE(square, 1) << x << "," << y;
        const bool border = x == 1 || y == 1 || x == 2 * w + 1 || y == 2 * h + 1;
        const bool exit = x == 2 * w + 1 && y == 2 * h;
        if (exit) {
          EXPECT_EQ(square, sqOpen);
        } else if (border || (x % 2 == 1 && y % 2 == 1)) {
          EXPECT_EQ(square, sqWall) << x << "," << y;
        } else if (x % 2 == 0 && y % 2 == 0) {
          EXPECT_EQ(square, sqOpen) << x << "," << y;
        } else if (square == sqOpen) {
          ++opened;
        }
      }
    }
    EXPECT_EQ(opened, w * h - 1);
    EXPECT_EQ(ReachableCells(*maze), w * h);
    EXPECT_EQ(maze->PlayerX, 2);
    EXPECT_EQ(maze->PlayerY, 2);
    TheApplication->Done(true);
  }
}

TEST_F(MazeTest, DrawsInTheDocumentedOrderAndRangesAndTonesOncePerJoin) {
  StartApplication();
  std::vector<int> ranges;
  std::mt19937 generator(7);
  SetRandomHook([&](int n) {
    ranges.push_back(n);
    return int(generator() % unsigned(n));
  });
  ClearToneLog();
  auto* maze = new Maze(0, 18, 521, 429, 10, 8);
  SetRandomHook(nullptr);
  // Each joined cell: one Random(4), K = 36 walk pairs (4, room), one Random(600).
  const size_t k = 2 * (10 + 8);
  const size_t group = 1 + 2 * k + 1;
  ASSERT_GT(ranges.size(), 0u);
  ASSERT_EQ(ranges.size() % group, 0u);
  for (size_t i = 0; i < ranges.size(); i += group) {
    EXPECT_EQ(ranges[i], 4);
    for (size_t step = 0; step < k; ++step) {
      EXPECT_EQ(ranges[i + 1 + 2 * step], 4);
      EXPECT_GE(ranges[i + 2 + 2 * step], 1);
      EXPECT_LE(ranges[i + 2 + 2 * step], 9);
    }
    EXPECT_EQ(ranges[i + 1 + 2 * k], 600);
  }
  // The tone changes once per joined cell, within 60..659 Hz, and ends silent.
  size_t tones = 0;
  for (const ToneChange& change : ToneLog()) {
    if (change.hertz == 0) continue;
    ++tones;
    EXPECT_GE(change.hertz, 60u);
    EXPECT_LE(change.hertz, 659u);
  }
  EXPECT_EQ(tones, ranges.size() / group);
  ASSERT_FALSE(ToneLog().empty());
  EXPECT_EQ(ToneLog().back().hertz, 0u);
  maze->Done(true);
}

TEST_F(MazeTest, TwoGenerationsDiffer) {
  Maze* maze = NewMaze(20, 18);
  std::vector<uint8_t> first(&maze->Grid[0][0], &maze->Grid[0][0] + sizeof maze->Grid);
  maze->Generate();
  std::vector<uint8_t> second(&maze->Grid[0][0], &maze->Grid[0][0] + sizeof maze->Grid);
  EXPECT_NE(first, second);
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

TEST_F(MazeTest, SolveLeavesExactlyThePathInLightBlue) {
  Maze* maze = NewMaze(100, 90);
  maze->Draw();
  maze->Solve();
  for (int x = 1; x <= 201; ++x)
    for (int y = 1; y <= 181; ++y) ASSERT_LE(maze->Square(x, y), 1);
  const auto path = PathCells(*maze);
  ASSERT_FALSE(path.empty());
  std::vector<bool> on_path(101 * 91);
  for (auto [x, y] : path) on_path[x * 91 + y] = true;
  auto corner = [&](int gx, int gy) {
    const int px = int(std::lround((gx - 1) * maze->ScaleX)) + 1 + maze->OriginX;
    const int py = int(std::lround((gy - 1) * maze->ScaleY)) + 1 + maze->OriginY;
    return Pixel(px, py);
  };
  for (int cx = 1; cx <= 100; ++cx) {
    for (int cy = 1; cy <= 90; ++cy) {
      if (cx == 1 && cy == 1) continue;  // the player stands there
      EXPECT_EQ(corner(2 * cx, 2 * cy) == 9, on_path[cx * 91 + cy]) << cx << "," << cy;
    }
  }
  EXPECT_EQ(corner(2, 2), 14);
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

TEST_F(MazeTest, SnapshotOfAMediumMazeWithItsSolution) {
  Maze* maze = NewMaze(40, 36);
  maze->Draw();
  maze->Solve();
  EXPECT_FALSE(Snapshot("maze_40x36_solution").empty());
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "game/maze.h"
#include "game_fixture.h"
#include "platform/pc/random.h"
#include "platform/pc/speaker.h"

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

// One draw of the generator: its range and the value it gave.
struct Draw {
  int n, value;
};

// Generation replayed on a grid of its own from the recorded draws: every draw
// must have the range the algorithm asks for at that moment (the room counted
// from where the walker stands), and the replay ends with the maze's grid.
class Replay {
 public:
  Replay(int w, int h) : w_(w), h_(h), grid_(size_t((2 * w + 1) * (2 * h + 1)), 0) {}
  uint8_t& Square(int x, int y) { return grid_[size_t((x - 1) * (2 * h_ + 1) + (y - 1))]; }
  uint8_t& Cell(int cx, int cy) { return Square(2 * cx, 2 * cy); }
  bool NeighbourIn(int d, int cx, int cy) {
    const int nx = cx + DirectionX(d), ny = cy + DirectionY(d);
    return nx >= 1 && ny >= 1 && nx <= w_ && ny <= h_ && Cell(nx, ny) != 0;
  }
  uint8_t& WallTowards(int d, int cx, int cy) {
    return Square(2 * cx + DirectionX(d), 2 * cy + DirectionY(d));
  }
  int Room(int d, int cx, int cy) const {
    return d == 0 ? cx - 1 : d == 1 ? cy - 1 : d == 2 ? h_ - cy : w_ - cx;
  }
  // Checks the draws in order; the first wrong range is reported and ends the replay.
  ::testing::AssertionResult Run(const std::vector<Draw>& draws) {
    size_t i = 0;
    std::string wrong;
    auto next = [&](int range) {
      if (!wrong.empty()) return 0;
      if (i >= draws.size()) {
        wrong = "draw " + std::to_string(i) + " missing (range " + std::to_string(range) + ")";
        return 0;
      }
      if (draws[i].n != range)
        wrong = "draw " + std::to_string(i) + " has range " + std::to_string(draws[i].n) +
                " instead of " + std::to_string(range);
      return draws[i++].value;
    };
    for (int x = 1; x <= 2 * w_ + 1; ++x)
      for (int y = 1; y <= 2 * h_ + 1; ++y) Square(x, y) = (x % 2 == 1 || y % 2 == 1) ? sqWall : 0;
    Cell(1, 1) = sqSeed;
    Square(2 * w_ + 1, 2 * h_) = sqOpen;
    const int budget = 2 * (w_ + h_);
    for (int cy = 1; cy <= h_ && wrong.empty(); ++cy) {
      for (int cx = 1; cx <= w_ && wrong.empty(); ++cx) {
        if (Cell(cx, cy) != 0) continue;
        int d = next(4);
        while (!NeighbourIn(d, cx, cy)) d = (d + 1) % 4;
        WallTowards(d, cx, cy) = 0;
        int x = cx, y = cy;
        for (int step = 0; step < budget && wrong.empty(); ++step) {
          d = next(4);
          while (Room(d, x, y) == 0) d = (d + 1) % 4;
          int run = next(Room(d, x, y)) % 3 + 1;
          while (!(NeighbourIn(d, x, y) && WallTowards(d, x, y) != 0) && run > 0) {
            WallTowards(d, x, y) = 0;
            Cell(x, y) = sqLeft;
            x += DirectionX(d);
            y += DirectionY(d);
            Cell(x, y) = sqEntered;
            --run;
          }
        }
        next(600);
        Cell(x, y) = sqWalkEnd;
      }
    }
    if (!wrong.empty()) return ::testing::AssertionFailure() << wrong;
    if (i != draws.size())
      return ::testing::AssertionFailure() << draws.size() - i << " draws more than the algorithm makes";
    for (int cy = 1; cy <= h_; ++cy)
      for (int cx = 1; cx <= w_; ++cx) Cell(cx, cy) = 0;
    return ::testing::AssertionSuccess();
  }
  bool SameGrid(const Maze& maze) {
    for (int x = 1; x <= 2 * w_ + 1; ++x)
      for (int y = 1; y <= 2 * h_ + 1; ++y)
        if (maze.Square(x, y) != Square(x, y)) return false;
    return true;
  }

 private:
  int w_, h_;
  std::vector<uint8_t> grid_;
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
  // Wide and tall mazes, so that a room counted along the wrong axis shows.
  for (auto [w, h] : {std::pair{10, 8}, {37, 11}, {12, 30}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    std::vector<Draw> draws;
    std::mt19937 generator(7);
    SetRandomHook([&](int n) {
      const int value = int(generator() % unsigned(n));
      draws.push_back({n, value});
      return value;
    });
    ClearToneLog();
    auto* maze = new Maze(0, 18, 521, 429, int16_t(w), int16_t(h));
    SetRandomHook(nullptr);
    Replay replay(w, h);
    EXPECT_TRUE(replay.Run(draws));
    EXPECT_TRUE(replay.SameGrid(*maze));
    // The tone changes once per joined cell (one Random(600) each), within
    // 60..659 Hz, and ends silent.
    size_t tones = 0;
    for (const ToneChange& change : ToneLog()) {
      if (change.hertz == 0) continue;
      ++tones;
      EXPECT_GE(change.hertz, 60u);
      EXPECT_LE(change.hertz, 659u);
    }
    size_t joins = 0;
    for (const Draw& draw : draws) joins += draw.n == 600;
    EXPECT_EQ(tones, joins);
    ASSERT_FALSE(ToneLog().empty());
    EXPECT_EQ(ToneLog().back().hertz, 0u);
    maze->Done(true);
  }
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
    std::vector<std::vector<bool>> on_path(size_t(2 * w + 2), std::vector<bool>(size_t(2 * h + 2)));
    for (size_t i = 0; i < path.size(); ++i) {
      auto [cx, cy] = path[i];
      on_path[size_t(2 * cx)][size_t(2 * cy)] = true;
      if (i + 1 < path.size()) {
        auto [nx, ny] = path[i + 1];
        on_path[size_t(cx + nx)][size_t(cy + ny)] = true;  // the passage between them
      }
    }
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

}  // namespace

// The maze's grid on its own, without a screen: generation from a given random
// source, the order and ranges of its draws, what it tells its observer, and
// the solution search.
#include "game/maze_grid.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/maze_paths.h"
#include "platform/pc/random.h"

namespace {

// One draw of the generator: its range and the value it gave.
struct Draw {
  int n, value;
};

// A seeded source that keeps its draws.
struct RecordedSource {
  explicit RecordedSource(unsigned seed) : generator(seed) {}
  RandomSource Source() {
    return [this](int n) {
      const int value = int(generator() % unsigned(n));
      draws.push_back({n, value});
      return value;
    };
  }
  std::mt19937 generator;
  std::vector<Draw> draws;
};

// What generation told, in order: 'R' rows to do, 'D' a row done, 'T' a tone, 'S' silence.
struct Told {
  char what;
  int value;
};
class RecordingObserver : public GenerationObserver {
 public:
  void RowsToDo(int rows) override { told.push_back({'R', rows}); }
  void RowDone(int row) override { told.push_back({'D', row}); }
  void Tone(unsigned hertz) override { told.push_back({'T', int(hertz)}); }
  void Silence() override { told.push_back({'S', 0}); }
  std::vector<Told> told;
};

std::unique_ptr<MazeGrid> Generated(int w, int h, const RandomSource& random) {
  auto grid = std::make_unique<MazeGrid>(int16_t(w), int16_t(h));
  GenerationObserver quiet;
  grid->Generate(random, quiet);
  return grid;
}

std::vector<uint8_t> Bytes(const MazeGrid& grid) {
  return {&grid.Grid[0][0], &grid.Grid[0][0] + sizeof grid.Grid};
}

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
  bool SameGrid(const MazeGrid& maze) {
    for (int x = 1; x <= 2 * w_ + 1; ++x)
      for (int y = 1; y <= 2 * h_ + 1; ++y)
        if (maze.Square(x, y) != Square(x, y)) return false;
    return true;
  }

 private:
  int w_, h_;
  std::vector<uint8_t> grid_;
};

TEST(MazeGrid, GeneratesPerfectMazes) {
  std::mt19937 generator(11);
  const RandomSource random = [&](int n) { return int(generator() % unsigned(n)); };
  for (auto [w, h] : {std::pair{10, 8}, {20, 18}, {100, 90}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    const auto maze = Generated(w, h, random);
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
  }
}

TEST(MazeGrid, DrawsInTheDocumentedOrderAndRangesAndTellsATonePerJoin) {
  // Wide and tall mazes, so that a room counted along the wrong axis shows.
  for (auto [w, h] : {std::pair{10, 8}, {37, 11}, {12, 30}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    RecordedSource source(7);
    RecordingObserver observer;
    MazeGrid maze{int16_t(w), int16_t(h)};
    maze.Generate(source.Source(), observer);
    Replay replay(w, h);
    EXPECT_TRUE(replay.Run(source.draws));
    EXPECT_TRUE(replay.SameGrid(maze));
    // The rows to do first, then each row done in turn; a tone per joined cell,
    // Random(600) + 60 of its own draw (60..659 Hz), before its row is done;
    // silence last.
    const std::vector<Told>& told = observer.told;
    ASSERT_GE(told.size(), 2u);
    EXPECT_EQ(told.front().what, 'R');
    EXPECT_EQ(told.front().value, h);
    EXPECT_EQ(told.back().what, 'S');
    std::vector<int> tones, rows;
    for (size_t i = 1; i + 1 < told.size(); ++i) {
      ASSERT_TRUE(told[i].what == 'T' || told[i].what == 'D') << i;
      (told[i].what == 'T' ? tones : rows).push_back(told[i].value);
    }
    std::vector<int> joins;
    for (const Draw& draw : source.draws)
      if (draw.n == 600) joins.push_back(draw.value + 60);
    EXPECT_EQ(tones, joins);
    for (int tone : tones) {
      EXPECT_GE(tone, 60);
      EXPECT_LE(tone, 659);
    }
    std::vector<int> every_row;
    for (int row = 1; row <= h; ++row) every_row.push_back(row);
    EXPECT_EQ(rows, every_row);
  }
}

TEST(MazeGrid, TheSameDrawsGiveTheSameMazeAndDrawingOnGivesAnother) {
  RecordedSource first(5), again(5);
  const auto one = Generated(20, 18, first.Source());
  const auto same = Generated(20, 18, again.Source());
  EXPECT_EQ(Bytes(*one), Bytes(*same));
  const auto next = Generated(20, 18, first.Source());
  EXPECT_NE(Bytes(*next), Bytes(*one));
  // The run time's generator, seeded once and drawn on.
  SetRandSeed(1234);
  const auto a = Generated(20, 18, Random);
  const auto b = Generated(20, 18, Random);
  EXPECT_NE(Bytes(*a), Bytes(*b));
}

// What the search told, played on a picture of the finished maze: a square it
// adds must be open and is on the way, a square it takes back must be on it and
// is off it again.
class PathPicture : public SolveObserver {
 public:
  explicit PathPicture(const MazeGrid& maze)
      : maze_(maze), on_(size_t(2 * maze.MazeWidth + 2), std::vector<bool>(size_t(2 * maze.MazeHeight + 2))) {}
  void OnPath(int x, int y) override {
    if (!Inside(x, y) || maze_.Square(x, y) != sqOpen || on_[size_t(x)][size_t(y)])
      wrong.push_back("on " + std::to_string(x) + "," + std::to_string(y));
    else
      on_[size_t(x)][size_t(y)] = true;
  }
  void OffPath(int x, int y) override {
    if (!Inside(x, y) || !on_[size_t(x)][size_t(y)])
      wrong.push_back("off " + std::to_string(x) + "," + std::to_string(y));
    else
      on_[size_t(x)][size_t(y)] = false;
  }
  const std::vector<std::vector<bool>>& On() const { return on_; }
  std::vector<std::string> wrong;

 private:
  bool Inside(int x, int y) const {
    return x >= 1 && y >= 1 && x <= 2 * maze_.MazeWidth + 1 && y <= 2 * maze_.MazeHeight + 1;
  }
  const MazeGrid& maze_;
  std::vector<std::vector<bool>> on_;
};

// On a small, a medium and the largest maze: what stays on the way is exactly
// the one path, its cells and the passages between them, less the entrance cell
// where the search starts; the grid is a plain maze again afterwards.
TEST(MazeGrid, SolveTellsTheOneWayAndLeavesTheGridAsItWas) {
  std::mt19937 generator(3);
  const RandomSource random = [&](int n) { return int(generator() % unsigned(n)); };
  for (auto [w, h] : {std::pair{10, 8}, {40, 36}, {100, 90}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    const auto maze = Generated(w, h, random);
    const MazeGrid before = *maze;
    PathPicture picture(before);
    maze->Solve(picture);
    EXPECT_EQ(Bytes(*maze), Bytes(before));
    EXPECT_EQ(picture.wrong, std::vector<std::string>{});
    auto path = PathSquares(*maze);
    path[2][2] = false;
    EXPECT_TRUE(picture.On() == path);
  }
}

}  // namespace

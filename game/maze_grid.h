#pragma once
// The maze's grid of squares (cells, walls and posts): its predicates, the
// generation of a random perfect maze and the search of the way from the
// entrance cell (1, 1) to the exit cell (W, H). Nothing here draws or sounds:
// generation tells an observer its progress and its tones, the search tells
// one every square it adds to the way or takes back from it.
#include <cstdint>
#include <functional>

constexpr int kMinMazeWidth = 10;
constexpr int kMinMazeHeight = 8;
constexpr int kMaxMazeWidth = 100;
constexpr int kMaxMazeHeight = 90;
constexpr bool MazeSizeInRange(int width, int height) {
  return width >= kMinMazeWidth && width <= kMaxMazeWidth && height >= kMinMazeHeight && height <= kMaxMazeHeight;
}
constexpr int kGridColumns = 2 * kMaxMazeWidth + 1;  // 201
constexpr int kGridRows = 2 * kMaxMazeHeight + 1;    // 181

// Square values.
constexpr uint8_t sqOpen = 0;
constexpr uint8_t sqWall = 1;
constexpr uint8_t sqLeft = 2;     // generation: left by a walk; solution: on or tried by the search
constexpr uint8_t sqEntered = 3;  // generation: entered by a walk
constexpr uint8_t sqWalkEnd = 4;  // generation: where a walk ended
constexpr uint8_t sqSeed = 5;     // generation: the seed cell (1, 1)

// Steps of direction d (0 left, 1 up, 2 down, 3 right).
constexpr int DirectionX(int d) { return (2 * d + 1) / 3 - 1; }
constexpr int DirectionY(int d) { return (2 * d + 1) % 3 - 1; }

// Solution search node, one per step of the path under construction.
struct SolveNode {
  SolveNode* Below;
  int16_t X, Y;
  int16_t D;
};

// Random(n): a uniform draw in 0..n-1.
using RandomSource = std::function<int(int n)>;

// A maze is its width, its height and its number, 0..kMazeNumbers - 1: the number
// seeds the generator of that maze's draws alone.
constexpr uint32_t kMazeNumbers = 65536;

// The draws of one maze, the same on every machine and compiler: PCG32 (XSH RR),
// state s' = s * 6364136223846793005 + 1442695040888963407 (mod 2^64), each
// output from the state before the step,
//   rotate_right(uint32((s >> 18 ^ s) >> 27), s >> 59).
// Seeding: s = 0, one step, s += number, one step. Draw(n) takes outputs until
// one is at least (2^32 - n) mod n (so that every value is equally likely)
// and gives it mod n; 0 for n <= 0, which takes one output.
class MazeRandom {
 public:
  explicit MazeRandom(uint32_t number);
  uint32_t Next();
  int Draw(int n);
  int operator()(int n) { return Draw(n); }

 private:
  uint64_t state_ = 0;
};

// The maze of the day: 40 x 36 cells, its number made from the date in UTC,
// yyyymmdd (20270104):
//   h = uint32(yyyymmdd * 2654435761), h ^= h >> 16, number = h mod 65536.
constexpr int16_t kDailyMazeWidth = 40;
constexpr int16_t kDailyMazeHeight = 36;
constexpr uint32_t DailyMazeNumber(uint32_t yyyymmdd) {
  uint32_t h = yyyymmdd * 2654435761u;
  h ^= h >> 16;
  return h % kMazeNumbers;
}

// What generation tells while it runs. Each call does nothing unless overridden.
class GenerationObserver {
 public:
  virtual ~GenerationObserver() = default;
  // Before the first row: rows 1..rows follow.
  virtual void RowsToDo(int /*rows*/) {}
  // After each row of cells.
  virtual void RowDone(int /*row*/) {}
  // A cell joined: this tone replaces the one sounding.
  virtual void Tone(unsigned /*hertz*/) {}
  // The end of the tones.
  virtual void Silence() {}
};

// What the search tells as it goes: grid square [x, y] joins the way under
// construction, or leaves it as the search steps back out of a dead end.
class SolveObserver {
 public:
  virtual ~SolveObserver() = default;
  virtual void OnPath(int /*x*/, int /*y*/) {}
  virtual void OffPath(int /*x*/, int /*y*/) {}
};

class MazeGrid {
 public:
  MazeGrid(int16_t maze_width, int16_t maze_height)
      : MazeHeight(maze_height), MazeWidth(maze_width) {}

  // A new perfect maze of MazeWidth x MazeHeight cells; the draws' order and
  // ranges are fixed, so the same draws give the same maze.
  void Generate(const RandomSource& random, GenerationObserver& observer);
  // The maze of this number at this size: generation from MazeRandom(number).
  void Generate(uint32_t number, GenerationObserver& observer);
  // The way from cell (1, 1) to cell (W, H), depth first, directions in the
  // order left, up, down, right. The grid is unchanged afterwards.
  void Solve(SolveObserver& observer);

  // Cell predicates of generation and solution: direction d, cell (cx, cy).
  bool NeighbourInMaze(int d, int cx, int cy) const;
  void OpenWall(int d, int cx, int cy);
  int RoomTowards(int d, int cx, int cy) const;
  bool CanPass(int d, int cx, int cy) const;
  bool Blocked(int d, int cx, int cy) const;

  // Grid square [x, y], 1-based as the grid is indexed.
  uint8_t& Square(int x, int y) { return Grid[x - 1][y - 1]; }
  uint8_t Square(int x, int y) const { return Grid[x - 1][y - 1]; }
  uint8_t& Cell(int cx, int cy) { return Square(2 * cx, 2 * cy); }

  uint8_t Grid[kGridColumns][kGridRows] = {};  // column by column
  int16_t MazeHeight;
  int16_t MazeWidth;
};

/*
 * Carves a maze into the grid by random walks and finds the way through it by a depth-first search
 * with its own stack. Both use the cell squares as marks and set them back to open at the end,
 * which the next search depends on.
 */
#include "game/maze_grid.h"

#include <cstring>

MazeRandom::MazeRandom(uint32_t number) {
  Next();
  state_ += number;
  Next();
}

uint32_t MazeRandom::Next() {
  const uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
  const auto shifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
  const auto rotation = static_cast<uint32_t>(old >> 59);
  // The mask turns a left shift of 32, undefined for a 32-bit value, into 0 when rotation is 0.
  return (shifted >> rotation) | (shifted << ((32 - rotation) & 31));
}

int MazeRandom::Draw(int n) {
  if (n <= 0) {
    Next();
    return 0;
  }
  const auto range = static_cast<uint32_t>(n);
  // This is 2^32 mod range. For a range of 600 it is 496, so outputs below 496 are drawn again and
  // the rest divide evenly.
  const uint32_t least = (0u - range) % range;
  uint32_t value;
  do {
    value = Next();
  } while (value < least);
  return static_cast<int>(value % range);
}

// Any mark other than sqOpen counts: a joined cell during generation, a visited one during the
// search. The bounds are tested first, so Square is not read outside the maze.
bool MazeGrid::NeighbourInMaze(int d, int cx, int cy) const {
  const int nx = cx + DirectionX(d);
  const int ny = cy + DirectionY(d);
  // Inside the half-open rectangle (1, 1)-(W + 1, H + 1), as PointInRect tests it.
  return 1 <= nx && nx < MazeWidth + 1 && 1 <= ny && ny < MazeHeight + 1 &&
         Square(2 * nx, 2 * ny) != sqOpen;
}

void MazeGrid::OpenWall(int d, int cx, int cy) {
  Square(2 * cx + DirectionX(d), 2 * cy + DirectionY(d)) = sqOpen;
}

int MazeGrid::RoomTowards(int d, int cx, int cy) const {
  switch (d) {
    case 0: return cx - 1;
    case 1: return cy - 1;
    case 2: return MazeHeight - cy;
    default: return MazeWidth - cx;
  }
}

// A walk may go back through an opening but never breaks a wall between two joined cells, which
// would make a loop.
bool MazeGrid::CanPass(int d, int cx, int cy) const {
  return !(NeighbourInMaze(d, cx, cy) &&
           Square(2 * cx + DirectionX(d), 2 * cy + DirectionY(d)) != sqOpen);
}

bool MazeGrid::Blocked(int d, int cx, int cy) const {
  return Square(2 * cx + DirectionX(d), 2 * cy + DirectionY(d)) != sqOpen ||
         NeighbourInMaze(d, cx, cy);
}

void MazeGrid::Generate(const RandomSource& random, GenerationObserver& observer) {
  const int w = MazeWidth;
  const int h = MazeHeight;
  std::memset(Grid, 0, sizeof Grid);
  for (int x = 1; x <= 2 * w + 1; ++x)
    for (int k = 0; k <= h; ++k) Square(x, 2 * k + 1) = sqWall;
  for (int y = 1; y <= 2 * h + 1; ++y)
    for (int k = 0; k <= w; ++k) Square(2 * k + 1, y) = sqWall;
  Cell(1, 1) = sqSeed;
  Square(2 * w + 1, 2 * h) = sqOpen;  // the exit

  const int budget = 2 * (w + h);
  observer.RowsToDo(h);
  for (int cy = 1; cy <= h; ++cy) {
    for (int cx = 1; cx <= w; ++cx) {
      // Cells are taken row by row from the seed, so the one to the left or above is already
      // joined and the search for a neighbour ends.
      if (Cell(cx, cy) != sqOpen) continue;
      // Join the cell to a neighbour already in the maze.
      int d = random(4);
      while (!NeighbourInMaze(d, cx, cy)) d = (d + 1) % 4;
      OpenWall(d, cx, cy);
      // The carving walk.
      int x = cx, y = cy;
      for (int step = 0; step < budget; ++step) {
        d = random(4);
        while (RoomTowards(d, x, y) == 0) d = (d + 1) % 4;
        // The run never exceeds the room, which keeps the walk inside, as CanPass does not test
        // the border. With room for 2 the draw is 0 or 1 and the run 1 or 2.
        int run = random(RoomTowards(d, x, y)) % 3 + 1;
        while (CanPass(d, x, y) && run > 0) {
          OpenWall(d, x, y);
          Cell(x, y) = sqLeft;
          x += DirectionX(d);
          y += DirectionY(d);
          Cell(x, y) = sqEntered;
          --run;
        }
      }
      // The tone's draw belongs to the maze's sequence: without it, later cells of the same number
      // would come out differently.
      observer.Tone(unsigned(random(600) + 60));
      Cell(x, y) = sqWalkEnd;
    }
    observer.RowDone(cy);
  }
  observer.Silence();
  for (int cy = 1; cy <= h; ++cy)
    for (int cx = 1; cx <= w; ++cx) Cell(cx, cy) = sqOpen;
}

void MazeGrid::Generate(uint32_t number, GenerationObserver& observer) {
  MazeRandom random(number);
  Generate([&random](int n) { return random.Draw(n); }, observer);
}

namespace {

// The search's nodes, freed however the search ends.
struct SolveStack {
  SolveNode* Top = nullptr;
  ~SolveStack() {
    while (Top != nullptr) {
      SolveNode* below = Top->Below;
      delete Top;
      Top = below;
    }
  }
};

}  // namespace

void MazeGrid::Solve(SolveObserver& observer) {
  SolveStack stack;
  SolveNode*& top = stack.Top;
  top = new SolveNode{nullptr, 1, 1, 0};
  int x = 1, y = 1, d = 0;
  Cell(1, 1) = sqLeft;
  // The search must end on reaching this cell, since the exit beside it would lead out of the
  // grid.
  while (!(x == MazeWidth && y == MazeHeight)) {
    while (d < 4 && Blocked(d, x, y)) ++d;
    if (d == 4) {
      // Dead end: step back to the node below and take back the way to here.
      SolveNode* below = top->Below;
      // The node below remembers the direction that failed, and the search goes on with the one
      // after it. The abandoned cell keeps its mark, so it is not entered again.
      d = below->D;
      x = below->X;
      y = below->Y;
      const int dx = DirectionX(d), dy = DirectionY(d);
      observer.OffPath(2 * x + dx, 2 * y + dy);
      observer.OffPath(2 * (x + dx), 2 * (y + dy));
      delete top;
      top = below;
      ++d;
    } else {
      top->D = int16_t(d);
      const int dx = DirectionX(d), dy = DirectionY(d);
      observer.OnPath(2 * x + dx, 2 * y + dy);
      x += dx;
      y += dy;
      Cell(x, y) = sqLeft;
      observer.OnPath(2 * x, 2 * y);
      top = new SolveNode{top, int16_t(x), int16_t(y), 0};
      d = 0;
    }
  }
  for (int cy = 1; cy <= MazeHeight; ++cy)
    for (int cx = 1; cx <= MazeWidth; ++cx)
      if (Cell(cx, cy) == sqLeft) Cell(cx, cy) = sqOpen;
}

/*
 * Builds the maze and holds the cell tests that the solver shares. Cell (cx, cy) lies at square
 * (2cx, 2cy), and the square between two cells is their wall. Generate starts with all walls
 * closed, takes the cells row by row, joins each unvisited one to a visited neighbour and lets a
 * random walk carve on from there. Marks in the cells tell visited from unvisited and are wiped at
 * the end.
 */
#include <cstring>

#include "app/application.h"
#include "app/screen_saver.h"
#include "game/maze.h"
#include "platform/graphics/cp437.h"
#include "platform/graphics/graph.h"
#include "platform/pc/random.h"
#include "platform/pc/speaker.h"
#include "views/event.h"
#include "windows/progress_bar.h"
#include "windows/window.h"

Maze::Maze(int16_t x, int16_t y, int16_t width, int16_t height, int16_t maze_width,
           int16_t maze_height)
    : View(x, y, width, height, 0), MazeHeight(maze_height), MazeWidth(maze_width) {
  Generate();
}

bool Maze::NeighbourInMaze(int d, int cx, int cy) const {
  const int nx = cx + DirectionX(d);
  const int ny = cy + DirectionY(d);
  return PointInRect(nx, ny, 1, 1, MazeWidth + 1, MazeHeight + 1) &&
         Square(2 * nx, 2 * ny) != sqOpen;
}

void Maze::OpenWall(int d, int cx, int cy) {
  Square(2 * cx + DirectionX(d), 2 * cy + DirectionY(d)) = sqOpen;
}

int Maze::RoomTowards(int d, int cx, int cy) const {
  switch (d) {
    case 0: return cx - 1;
    case 1: return cy - 1;
    case 2: return MazeHeight - cy;
    default: return MazeWidth - cx;
  }
}

bool Maze::CanPass(int d, int cx, int cy) const {
  // False only for a closed wall with a visited cell behind it, since opening that would make a
  // loop. Existing passages may be walked again. A step off the grid also passes, so the caller
  // has to limit its run.
  return !(NeighbourInMaze(d, cx, cy) &&
           Square(2 * cx + DirectionX(d), 2 * cy + DirectionY(d)) != sqOpen);
}

bool Maze::Blocked(int d, int cx, int cy) const {
  return Square(2 * cx + DirectionX(d), 2 * cy + DirectionY(d)) != sqOpen ||
         NeighbourInMaze(d, cx, cy);
}

void Maze::Generate() {
  Clock = MazeClock{};  // no time shown until the new maze stands
  const int w = MazeWidth;
  const int h = MazeHeight;
  ScaleX = (Width - 1) / double(2 * w + 1);
  ScaleY = (Height - 1) / double(2 * h + 1);
  PlayerX = 2;
  PlayerY = 2;

  auto* progress = new Window((GetMaxX() - 300) / 2, (GetMaxY() - 140) / 2,
                              (GetMaxX() + 300) / 2, (GetMaxY() + 140) / 2,
                              "Génération en cours..."_cp, 14, 0);
  auto* bar = new ProgressBar(5, 35, 274, 24, false);
  progress->Insert(bar);
  TheApplication->Insert(progress);

  // Zero is sqOpen, which at this stage marks a cell as unvisited.
  std::memset(Grid, 0, sizeof Grid);
  for (int x = 1; x <= 2 * w + 1; ++x)
    for (int k = 0; k <= h; ++k) Square(x, 2 * k + 1) = sqWall;
  for (int y = 1; y <= 2 * h + 1; ++y)
    for (int k = 0; k <= w; ++k) Square(2 * k + 1, y) = sqWall;
  Cell(1, 1) = sqSeed;
  Square(2 * w + 1, 2 * h) = sqOpen;  // the exit

  // For 20 x 18 a walk gets 76 tries; a try against a visited cell's wall carves nothing.
  const int budget = 2 * (w + h);
  bar->SetRange(0, 0, h);
  for (int cy = 1; cy <= h; ++cy) {
    for (int cx = 1; cx <= w; ++cx) {
      if (Cell(cx, cy) != sqOpen) continue;
      // Join the cell to a neighbour already in the maze.
      int d = Random(4);
      while (!NeighbourInMaze(d, cx, cy)) d = (d + 1) % 4;
      OpenWall(d, cx, cy);
      // The carving walk.
      int x = cx, y = cy;
      for (int step = 0; step < budget; ++step) {
        d = Random(4);
        while (RoomTowards(d, x, y) == 0) d = (d + 1) % 4;
        // The run is 1 to 3 cells and no longer than the room: with room 2, Random gives 0 or 1
        // and the run is 1 or 2.
        int run = Random(RoomTowards(d, x, y)) % 3 + 1;
        while (CanPass(d, x, y) && run > 0) {
          OpenWall(d, x, y);
          Cell(x, y) = sqLeft;
          x += DirectionX(d);
          y += DirectionY(d);
          Cell(x, y) = sqEntered;
          --run;
        }
      }
      NoSound();
      Sound(unsigned(Random(600) + 60));
      Cell(x, y) = sqWalkEnd;
    }
    bar->SetValue(int16_t(cy));
  }
  NoSound();
  // With the marks gone every cell is walkable, and Solve can use NeighbourInMaze to ask whether
  // it has been in a cell.
  for (int cy = 1; cy <= h; ++cy)
    for (int cx = 1; cx <= w; ++cx) Cell(cx, cy) = sqOpen;

  Delete(TheApplication, progress);
  progress->Done(true);  // puts back the screen it covered
  StartTime = Now();
  Clock.Start(StartTime);
}

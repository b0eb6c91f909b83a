#pragma once
// The maze: a view over a grid of squares (cells, walls and posts), built as a
// random perfect maze and walked by the player from the top left cell to the
// opening in the right border. The grid and its algorithms are the MazeGrid
// part; the view shows generation's progress window, sounds its tones, draws
// the maze and the solution, and plays.
#include <cstdint>

#include "game/maze_clock.h"
#include "game/maze_grid.h"
#include "views/view.h"

class Maze : public View, public MazeGrid {
 public:
  Maze(int16_t x, int16_t y, int16_t width, int16_t height, int16_t maze_width,
       int16_t maze_height);
  ~Maze() override;
  void Draw() override;
  void HandleEvent(Event& event) override;

  // The grid's Generate and Solve, shown: the progress window and the tones,
  // the way drawn as the search goes.
  void Generate();
  void Solve();
  void DrawSquare(int x, int y, uint8_t color);

  double ScaleX = 0;
  double ScaleY = 0;
  int16_t PlayerX = 2;
  int16_t PlayerY = 2;
  MazeClock Clock;  // the time played, from the end of the maze's generation
  const int32_t& StartTime = Clock.StartTime();  // Now() when the maze was finished

 private:
  void MovePlayer(int x, int y);
  void Win();
  // The pixel edges of the grid at the current scale, worked out again only when
  // the scale changes (a Generate of another size): square x spans columns
  // EdgeLeft[x]..EdgeRight[x], rounded as the scale gives them, and likewise rows.
  void UpdateEdges();
  int16_t EdgeLeft[GridColumns + 1] = {};
  int16_t EdgeRight[GridColumns + 1] = {};
  int16_t EdgeTop[GridRows + 1] = {};
  int16_t EdgeBottom[GridRows + 1] = {};
  double EdgesScaleX = -1;
  double EdgesScaleY = -1;
};

#pragma once
// The maze: a view holding a grid of squares (cells, walls and posts), built as a
// random perfect maze and walked by the player from the top left cell to the
// opening in the right border.
#include <cstdint>

#include "game/maze_clock.h"
#include "views/view.h"

constexpr int MaxMazeWidth = 100;
constexpr int MaxMazeHeight = 90;
constexpr int GridColumns = 2 * MaxMazeWidth + 1;  // 201
constexpr int GridRows = 2 * MaxMazeHeight + 1;    // 181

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

class Maze : public View {
 public:
  Maze(int16_t x, int16_t y, int16_t width, int16_t height, int16_t maze_width,
       int16_t maze_height);
  ~Maze() override;
  void Draw() override;
  void HandleEvent(Event& event) override;

  void Generate();
  void Solve();
  void DrawSquare(int x, int y, uint8_t color);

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

  uint8_t Grid[GridColumns][GridRows];  // column by column
  int16_t MazeHeight;
  int16_t MazeWidth;
  double ScaleX = 0;
  double ScaleY = 0;
  int16_t PlayerX = 2;
  int16_t PlayerY = 2;
  int32_t StartTime = 0;
  MazeClock Clock;  // the time shown outside the picture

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

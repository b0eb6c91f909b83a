#pragma once
// The maze: a view over a grid of squares (cells, walls and posts), built as a
// random perfect maze and walked by the player from the top left cell to the
// opening in the right border. The grid and its algorithms are the MazeGrid
// part; the view shows generation's progress window, sounds its tones, draws
// the maze and the solution, and plays.
#include <bitset>
#include <cstdint>
#include <memory>

#include "game/maze_clock.h"
#include "game/maze_grid.h"
#include "views/view.h"

struct SavedGame;

class Maze : public View, public MazeGrid {
 public:
  // The first maze has a new number, or the one given.
  Maze(int16_t x, int16_t y, int16_t width, int16_t height, int16_t maze_width,
       int16_t maze_height);
  Maze(int16_t x, int16_t y, int16_t width, int16_t height, int16_t maze_width,
       int16_t maze_height, uint32_t number);
  ~Maze() override;
  void Draw() override;
  void HandleEvent(Event& event) override;

  // The grid's Generate and Solve, shown: the progress window and the tones,
  // the way drawn as the search goes. A new maze takes the next number of the
  // run's generator (seeded from the clock once), or the one given; either is
  // an ordinary maze (Day 0) until the caller says otherwise.
  void Generate();
  void Generate(uint32_t number);
  void Solve();
  void DrawSquare(int x, int y, uint8_t color);

  // Drawing options beyond the designed view, each off until turned on.
  // The trail: the squares the player has left keep TrailColor(); off, they are
  // floor as designed. The squares left are kept either way, from the maze's
  // generation on.
  void ShowTrail(bool on);
  bool TrailShown() const { return trail_shown_; }
  bool LeftByPlayer(int x, int y) const { return left_[Index(x, y)]; }
  // The colour of the 16 that stands out most from the floor, the walls, the
  // player and the solution, none of them.
  static uint8_t TrailColor();
  // The player's square blinks six times in a second, the exit's opening
  // outlined meanwhile; the picture is then as before.
  void FindMe();
  // The maze a Generate replaced, with the player's square, the trail and the
  // time played, brought back once; false when there is none.
  bool TakeBack();
  bool CanTakeBack() const { return previous_ != nullptr; }
  // The loupe: a maze larger than 41 x 37 squares (20 x 18 cells) shows that many
  // of them around the player at their scale, moved by whole squares so that the
  // player stays a quarter of the view away from its edges. Off, the whole maze.
  void ShowLoupe(bool on);
  bool LoupeShown() const { return loupe_; }
  // The squares before the first one shown, across and down (0 without the loupe).
  int ViewX() const { return view_x_; }
  int ViewY() const { return view_y_; }
  static constexpr int kLoupeColumns = 2 * 20 + 1;
  static constexpr int kLoupeRows = 2 * 18 + 1;
  // A maze kept from an earlier run put back as it was left: its grid and size,
  // number, player's square, squares left and shown solution; the clock runs on
  // from the seconds played. The caller has checked the game.
  void PutBack(const SavedGame& game);
  // Covered, the view shows nothing of the maze (while the game is paused).
  void Cover(bool covered);
  bool Covered() const { return covered_; }

  double ScaleX = 0;
  double ScaleY = 0;
  int16_t PlayerX = 2;
  int16_t PlayerY = 2;
  MazeClock Clock;  // the time played, from the end of the maze's generation
  // The number that seeded this maze's generation: (width, height, number)
  // gives the same maze on every machine.
  uint32_t Number = 0;
  // The maze of the day: its UTC date as yyyymmdd; 0 for any other maze.
  uint32_t Day = 0;
  // Whether the solution was shown for this maze (its win is then no record).
  bool SolutionShown = false;
  // Whether the player reached the exit of this maze (until the next one).
  bool Won = false;
  const int32_t& StartTime = Clock.StartTime();  // Now() when the maze was finished

 private:
  void MovePlayer(int x, int y);
  // Walks (dx, dy) square by square until the passage branches, turns or ends,
  // or the exit; any key stops it.
  void RunToJunction(int dx, int dy);
  bool AtExit() const { return PlayerX == 2 * MazeWidth + 1 && PlayerY == 2 * MazeHeight; }
  void Win();
  static size_t Index(int x, int y) { return size_t(x - 1) * kGridRows + size_t(y - 1); }
  // What a square the player has left shows.
  uint8_t LeftColor(int x, int y) const;
  void PaintLeftSquares();
  std::bitset<size_t(kGridColumns) * kGridRows> left_;
  std::bitset<size_t(kGridColumns) * kGridRows> on_path_;  // the solution shown
  struct Previous {
    uint8_t Grid[kGridColumns][kGridRows];
    int16_t MazeWidth, MazeHeight;
    int16_t PlayerX, PlayerY;
    uint32_t Number, Day;
    std::bitset<size_t(kGridColumns) * kGridRows> Left;
    int32_t Seconds;  // played
    bool SolutionShown;
  };
  void KeepForTakeBack();
  // The scale and the part shown, from the size, the loupe and the player.
  void SetScale();
  int VisibleColumns() const;
  int VisibleRows() const;
  bool FollowPlayer();
  void Paint(bool keep_path);
  bool loupe_ = false;
  int view_x_ = 0;
  int view_y_ = 0;
  std::unique_ptr<Previous> previous_;
  // The size of the maze on screen: MazeWidth and MazeHeight are set to the next
  // maze's before its Generate.
  int16_t PlayedWidth = 0;
  int16_t PlayedHeight = 0;
  bool trail_shown_ = false;
  bool covered_ = false;
  // The pixel edges of the grid at the current scale, worked out again only when
  // the scale changes (a Generate of another size): square x spans columns
  // EdgeLeft[x]..EdgeRight[x], rounded as the scale gives them, and likewise rows.
  void UpdateEdges();
  int16_t EdgeLeft[kGridColumns + 1] = {};
  int16_t EdgeRight[kGridColumns + 1] = {};
  int16_t EdgeTop[kGridRows + 1] = {};
  int16_t EdgeBottom[kGridRows + 1] = {};
  double EdgesScaleX = -1;
  double EdgesScaleY = -1;
  int EdgesViewX = 0;
  int EdgesViewY = 0;
};

// Tests: draws that stand in for those of every maze's number while set, to
// watch or steer a generation (nullptr: each maze's own again).
void SetMazeDrawHook(RandomSource hook);

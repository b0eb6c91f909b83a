#pragma once
// The maze left unfinished at the end of a run, kept for the next one in a file
// of its own beside the configuration file: its size and number, the grid
// itself (one bit a square), the player's square, the squares the player left,
// whether the solution was shown and the seconds played.
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "game/maze_grid.h"

// One bit for each square of the grid, square [x, y] at SquareIndex(x, y).
using SquareSet = std::bitset<size_t(kGridColumns) * kGridRows>;
constexpr size_t SquareIndex(int x, int y) { return size_t(x - 1) * kGridRows + size_t(y - 1); }

struct SavedGame {
  MazeGrid Maze{10, 8};  // the grid and its size in cells
  uint32_t Number = 0;
  uint32_t Day = 0;  // yyyymmdd for the maze of the day, else 0
  int16_t PlayerX = 2;
  int16_t PlayerY = 2;
  SquareSet Left;  // the squares the player has left
  bool SolutionShown = false;
  int32_t Seconds = 0;  // played
};

// The file's bytes: "QS", a version byte, the fields, then the grid's bits and
// the left squares' bits, each over every square of the largest grid.
constexpr size_t kSavedGameBits = (size_t(kGridColumns) * kGridRows + 7) / 8;
constexpr size_t kSavedGameHeader = 20;
constexpr size_t kSavedGameSize = kSavedGameHeader + 2 * kSavedGameBits;

std::vector<uint8_t> PackSavedGame(const SavedGame& game);
// The game the bytes hold, or false with the reason in French when they hold
// none that can be played: a size out of range, a grid that is not a perfect
// maze with its exit, the player in a wall or at the exit, and the like.
bool UnpackSavedGame(const std::vector<uint8_t>& bytes, SavedGame& game, const char*& why);

// Where the game is kept: beside the configuration file's save.
std::string SavedGameName();

enum class SavedGameRead { kNone, kRead, kUnreadable };
// The kept game: kNone when there is none, kUnreadable with the reason when the
// name holds something that is no game (a link or a directory included).
SavedGameRead ReadSavedGame(SavedGame& game, const char*& why);
// Keeps the game, complete or not at all; false on failure.
bool WriteSavedGame(const SavedGame& game);
// No game is kept any more (a directory under the name stays).
void ForgetSavedGame();

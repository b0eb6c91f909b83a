#pragma once
// The maze the game starts with: a new one, as it always began, one given by its
// size and number ("--maze 40x36-48213"), or the maze of the day ("--maze today").
#include <cstdint>

struct StartMaze {
  enum Kind : uint8_t { kNew, kNumbered, kToday };
  Kind What = kNew;
  int16_t Width = 0;
  int16_t Height = 0;
  uint32_t Number = 0;
  bool operator==(const StartMaze&) const = default;
};

// Read by the game's application when it makes its first maze.
void SetStartMaze(const StartMaze& start);
const StartMaze& TheStartMaze();

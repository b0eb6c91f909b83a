#pragma once
// The way to the exit as the arrow keys a player presses.
#include <cstdint>
#include <vector>

#include "support/maze_paths.h"
#include "views/event.h"

// The arrow keys that walk from the square (x, y) to the exit cell, then into the
// exit opening.
inline std::vector<uint16_t> WayOut(const MazeGrid& maze, int x = 2, int y = 2) {
  const auto way = WaySquares(maze, x, y);
  std::vector<uint16_t> keys;
  for (size_t i = 1; i < way.size(); ++i) {
    const int dx = way[i].first - way[i - 1].first, dy = way[i].second - way[i - 1].second;
    keys.push_back(dx == 1 ? kbRight : dx == -1 ? kbLeft : dy == 1 ? kbDown : kbUp);
  }
  if (!way.empty()) keys.push_back(kbRight);
  return keys;
}

#pragma once
// Searches of a finished maze's grid made apart from the game's own: the way from
// a cell to the exit, as squares or cells, and the cells reachable from the
// entrance (the arrow keys of that way: way_out_keys.h).
#include <cstdint>
#include <queue>
#include <utility>
#include <vector>

#include "game/maze_grid.h"

// The squares of the way from the square (x, y) to the exit cell (2W, 2H), both
// included, found by a breadth-first search over open squares; empty when there
// is none.
inline std::vector<std::pair<int, int>> WaySquares(const MazeGrid& maze, int x, int y) {
  const int w = 2 * maze.MazeWidth + 1, h = 2 * maze.MazeHeight + 1;
  auto index = [&](int sx, int sy) { return size_t(sy * (w + 1) + sx); };
  std::vector<int> from(index(w, h) + 1, -1);
  std::queue<std::pair<int, int>> queue;
  queue.push({x, y});
  from[index(x, y)] = int(index(x, y));
  while (!queue.empty()) {
    auto [sx, sy] = queue.front();
    queue.pop();
    for (int d = 0; d < 4; ++d) {
      const int nx = sx + DirectionX(d), ny = sy + DirectionY(d);
      if (nx < 1 || ny < 1 || nx > w || ny > h || maze.Square(nx, ny) != sqOpen) continue;
      if (from[index(nx, ny)] != -1) continue;
      from[index(nx, ny)] = int(index(sx, sy));
      queue.push({nx, ny});
    }
  }
  std::vector<std::pair<int, int>> way;
  const int exit = int(index(w - 1, h - 1));
  if (from[size_t(exit)] == -1) return way;
  for (int at = exit;; at = from[size_t(at)]) {
    way.insert(way.begin(), {at % (w + 1), at / (w + 1)});
    if (from[size_t(at)] == at) break;
  }
  return way;
}

// The cells on the way from (1, 1) to (W, H), from (W, H) back; empty when there
// is none.
inline std::vector<std::pair<int, int>> PathCells(const MazeGrid& maze) {
  std::vector<std::pair<int, int>> path;
  const auto way = WaySquares(maze, 2, 2);
  for (auto at = way.rbegin(); at != way.rend(); ++at)
    if (at->first % 2 == 0 && at->second % 2 == 0) path.push_back({at->first / 2, at->second / 2});
  return path;
}

// The grid squares of that way: its cells and the open walls between them.
inline std::vector<std::vector<bool>> PathSquares(const MazeGrid& maze) {
  std::vector<std::vector<bool>> on(size_t(2 * maze.MazeWidth + 2),
                                    std::vector<bool>(size_t(2 * maze.MazeHeight + 2)));
  for (auto [x, y] : WaySquares(maze, 2, 2)) on[size_t(x)][size_t(y)] = true;
  return on;
}

// The number of cells reachable from (1, 1) through open walls.
inline int ReachableCells(const MazeGrid& maze) {
  const int w = maze.MazeWidth, h = maze.MazeHeight;
  std::vector<bool> seen(size_t((w + 1) * (h + 1)));
  std::vector<std::pair<int, int>> stack{{1, 1}};
  seen[size_t(1 * (h + 1) + 1)] = true;
  int count = 0;
  while (!stack.empty()) {
    auto [x, y] = stack.back();
    stack.pop_back();
    ++count;
    for (int d = 0; d < 4; ++d) {
      const int nx = x + DirectionX(d), ny = y + DirectionY(d);
      if (nx < 1 || ny < 1 || nx > w || ny > h || seen[size_t(nx * (h + 1) + ny)]) continue;
      if (maze.Square(2 * x + DirectionX(d), 2 * y + DirectionY(d)) != sqOpen) continue;
      seen[size_t(nx * (h + 1) + ny)] = true;
      stack.push_back({nx, ny});
    }
  }
  return count;
}

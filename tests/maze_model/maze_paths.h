#pragma once
// Searches of a finished maze's grid made apart from the game's own: the cells
// reachable from the entrance, and the way from the entrance to the exit cell.
#include <queue>
#include <utility>
#include <vector>

#include "game/maze_grid.h"

// The cells on the way from (1, 1) to (W, H), from (W, H) back, found by a
// breadth-first search; empty when there is none.
inline std::vector<std::pair<int, int>> PathCells(const MazeGrid& maze) {
  const int w = maze.MazeWidth, h = maze.MazeHeight;
  std::vector<int> from(size_t((w + 1) * (h + 1)), -1);
  std::queue<std::pair<int, int>> queue;
  queue.push({1, 1});
  from[size_t(1 * (h + 1) + 1)] = 0;
  while (!queue.empty()) {
    auto [x, y] = queue.front();
    queue.pop();
    for (int d = 0; d < 4; ++d) {
      const int nx = x + DirectionX(d), ny = y + DirectionY(d);
      if (nx < 1 || ny < 1 || nx > w || ny > h) continue;
      if (maze.Square(2 * x + DirectionX(d), 2 * y + DirectionY(d)) != sqOpen) continue;
      if (from[size_t(nx * (h + 1) + ny)] != -1) continue;
      from[size_t(nx * (h + 1) + ny)] = x * (h + 1) + y;
      queue.push({nx, ny});
    }
  }
  std::vector<std::pair<int, int>> path;
  if (from[size_t(w * (h + 1) + h)] == -1) return path;
  for (int at = w * (h + 1) + h; at != 0; at = from[size_t(at)]) {
    path.push_back({at / (h + 1), at % (h + 1)});
    if (at == 1 * (h + 1) + 1) break;
  }
  return path;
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

// The grid squares of that way: its cells and the open walls between them.
inline std::vector<std::vector<bool>> PathSquares(const MazeGrid& maze) {
  std::vector<std::vector<bool>> on(size_t(2 * maze.MazeWidth + 2),
                                    std::vector<bool>(size_t(2 * maze.MazeHeight + 2)));
  const auto path = PathCells(maze);
  for (size_t i = 0; i < path.size(); ++i) {
    auto [cx, cy] = path[i];
    on[size_t(2 * cx)][size_t(2 * cy)] = true;
    if (i + 1 < path.size()) {
      auto [nx, ny] = path[i + 1];
      on[size_t(cx + nx)][size_t(cy + ny)] = true;  // the passage between them
    }
  }
  return on;
}

// Prints the grid of the maze (W, H, N): 2H + 1 lines of 2W + 1 characters,
// '#' a wall and '.' open, as the game generates it. What the page's maze is
// compared with.
//   print_maze_grid W H N     exit code 0; bad arguments: 2, said on standard error
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/maze_grid.h"

namespace {

// A decimal number of at most 9 digits, nothing else.
bool Number(const char* text, long& value) {
  const std::string digits = text;
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
    return false;
  value = std::strtol(text, nullptr, 10);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  long w = 0, h = 0, n = 0;
  if (argc != 4 || !Number(argv[1], w) || !Number(argv[2], h) || !Number(argv[3], n) ||
      !MazeSizeInRange(int(w), int(h)) || n >= long(kMazeNumbers)) {
    std::fprintf(stderr, "usage: print_maze_grid W H N  (W %d..%d, H %d..%d, N 0..%u)\n", kMinMazeWidth,
                 kMaxMazeWidth, kMinMazeHeight, kMaxMazeHeight, kMazeNumbers - 1);
    return 2;
  }
  MazeGrid grid{int16_t(w), int16_t(h)};
  GenerationObserver quiet;
  grid.Generate(uint32_t(n), quiet);
  std::string text;
  for (int y = 1; y <= 2 * h + 1; ++y) {
    for (int x = 1; x <= 2 * w + 1; ++x) text += grid.Square(x, y) == sqOpen ? '.' : '#';
    text += '\n';
  }
  return std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
}

#pragma once
// How many of the screen's pixels have a colour: in an inclusive rectangle (what
// lies off the screen left out), or on the whole screen.
#include <algorithm>
#include <cstdint>

#include "platform/graphics/screen.h"

inline int ColorCount(int x1, int y1, int x2, int y2, uint8_t color) {
  const Screen& screen = TheScreen();
  int count = 0;
  for (int y = std::max(0, y1); y <= std::min(y2, screen.Height() - 1); ++y)
    for (int x = std::max(0, x1); x <= std::min(x2, screen.Width() - 1); ++x) count += screen.Pixel(x, y) == color;
  return count;
}

inline int ColorCount(uint8_t color) { return ColorCount(0, 0, TheScreen().Width() - 1, TheScreen().Height() - 1, color); }

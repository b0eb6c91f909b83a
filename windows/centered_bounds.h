#pragma once
// Where a window of a given size stands centred on the screen: its left, top,
// right and bottom in screen pixels, from the greatest x and y of the graphics
// device ((greatest - size) div 2 and (greatest + size) div 2).
#include <cstdint>

int16_t CenteredLeft(int width);
int16_t CenteredTop(int height);
int16_t CenteredRight(int width);
int16_t CenteredBottom(int height);

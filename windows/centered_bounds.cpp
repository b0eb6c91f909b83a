/*
 * Centres a span on the screen: with GetMaxX() at 639 and a width of 200, left is 219 and right
 * 419, fractions being dropped.
 */
#include "windows/centered_bounds.h"

#include "platform/graphics/graph.h"

int16_t CenteredLeft(int width) { return static_cast<int16_t>((GetMaxX() - width) / 2); }
int16_t CenteredTop(int height) { return static_cast<int16_t>((GetMaxY() - height) / 2); }
int16_t CenteredRight(int width) { return static_cast<int16_t>((GetMaxX() + width) / 2); }
int16_t CenteredBottom(int height) { return static_cast<int16_t>((GetMaxY() + height) / 2); }

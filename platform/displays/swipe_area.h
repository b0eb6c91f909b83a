#pragma once
// What a swipe on a touch screen moves, for a display with no keys of its own
// (a phone's page): the program says where a view moves by steps of a known
// size on the screen, and the display turns a finger's travel into that many
// arrow keys. A view walked by its arrows (the maze) gives its square; a pane
// of lines scrolled by its arrows (the help text) gives its line, and there the
// content follows the finger. The newest place stands; a view over the others
// that takes none of this (a dialog, a menu) gives an empty place.
#include <cstdint>

struct SwipeArea {
  int x, y, w, h;          // screen pixels; w == 0: swipes move nothing here
  double step_x, step_y;   // screen pixels of one arrow key's move (0: none that way)
  bool drags;              // the content follows the finger (finger up: Down)
  bool operator==(const SwipeArea&) const = default;
};

// The place of owner (any pointer naming it); a later owner's comes first.
void SetSwipeArea(const void* owner, const SwipeArea& area);
// Owner's place goes; the one set before it stands again.
void ClearSwipeArea(const void* owner);
// The place that stands now (w == 0: none).
const SwipeArea& CurrentSwipeArea();

#pragma once
// The maze-number dialog: a maze's width and height in cells and its number,
// to play that maze again or one told by another player.
#include <cstdint>

#include "windows/window.h"

struct MazeNumberRecord {
  int16_t Width;
  int16_t Height;
  uint16_t Number;
};

class MazeNumberDialog : public Window {
 public:
  // The dialog and its error box have this help page.
  explicit MazeNumberDialog(uint16_t help_context);
  bool Valid(uint16_t command) override;
};

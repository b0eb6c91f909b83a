#pragma once
// The custom-size dialog: width and height of the maze in cells.
#include <cstdint>

#include "windows/window.h"

// The error box for a size out of the bounds a maze's may have, with its help page.
void ShowMazeSizeRefused(uint16_t help_context);

// The width and height lines at the top of a dialog, the first two fields of
// its record, and the A~ide, ~Ok and ~Annule buttons at its bottom.
void InsertSizeLines(Window& dialog);
void InsertSizeButtons(Window& dialog);

struct SizeRecord {
  int16_t Width;
  int16_t Height;
};

class SizeDialog : public Window {
 public:
  SizeDialog();
  bool Valid(uint16_t command) override;
};

#pragma once
// An input line that shows its text and takes no typing: no cursor.
#include "controls/input_line.h"

class ReadOnlyLine : public InputLine {
 public:
  ReadOnlyLine(int16_t x, int16_t y, int16_t columns, int16_t max_length, uint16_t help_context);
  void HandleEvent(Event& event) override;
  void DrawCursor(uint8_t color) override;
};

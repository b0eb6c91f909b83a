#pragma once
// Word-wrapped text: a carriage return breaks the line, character 3 at a line's
// start centres it, lines beyond Rows are not shown.
#include <string_view>

#include "app/utilities/heap_string.h"
#include "views/view.h"

class StaticText : public View {
 public:
  StaticText(int16_t x, int16_t y, int16_t columns, int16_t rows, std::string_view text,
             uint8_t text_color);
  void Done(bool release) override;
  void Draw() override;

  HeapString Text = nullptr;  // owned
  uint8_t TextColor;
  int16_t Columns;
  int16_t Rows;
};

#pragma once
// A small dialog with a text, an optional icon, a title from a fixed list and a
// row of standard buttons chosen by a bit set; run with ExecView.
#include <string_view>

#include "windows/window.h"

extern const char* const MessageBoxTitles[6];  // by title kind

struct MessageBoxButton {
  const char* Caption;
  uint16_t Command;
  uint16_t ShortcutKey;
};
extern const MessageBoxButton MessageBoxButtons[10];  // by bit number

class MessageBox : public Window {
 public:
  // text: code page 437, at most 255 characters.
  MessageBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, std::string_view text,
             uint16_t title_kind, uint16_t buttons, uint16_t icon, uint16_t help_context);
  // Centred 336 x 138 on the screen.
  MessageBox(std::string_view text, uint16_t title_kind, uint16_t buttons, uint16_t icon,
             uint16_t help_context);
};

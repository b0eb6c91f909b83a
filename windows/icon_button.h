#pragma once
// A button with a 32 x 32 icon from the icon file, beside or above its caption.
#include "windows/button.h"

class IconButton : public Button {
 public:
  IconButton(int16_t x, int16_t y, int16_t width, int16_t height, uint16_t command,
             uint16_t shortcut_key, std::string_view caption, uint16_t icon_index,
             bool vertical, uint16_t help_context);
  void DrawFace(bool raised) override;

  uint16_t IconIndex;
  int16_t IconX = 0, IconY = 0;  // icon's corner, relative to the button
  int16_t TextX = 0, TextY = 0;  // caption's centre, relative to the button
};

#pragma once
// A button of the tool panel that moves the player: held down with the mouse, it
// repeats its move every MouseRepeat milliseconds. It never claims the keyboard.
#include "windows/icon_button.h"

class ArrowButton : public IconButton {
 public:
  ArrowButton(int16_t x, int16_t y, int16_t width, int16_t height, uint16_t key_code,
              uint16_t icon_index);
  void HandleEvent(Event& event) override;
  bool IsHotKey(uint16_t key_code) override;
};

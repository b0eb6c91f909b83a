#pragma once
// A spin box over the colours of the graphics device, showing a swatch of the
// chosen colour instead of its number.
#include "controls/spin_box.h"

class ColorSpin : public SpinBox {
 public:
  ColorSpin(int16_t x, int16_t y, uint16_t color, uint16_t help_context);
  void Draw() override;
  void DrawValue(uint16_t color) override;
};

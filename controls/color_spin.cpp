#include "controls/color_spin.h"

#include "platform/graphics/graph.h"
#include "settings/record/settings_record.h"
#include "views/mouse.h"

ColorSpin::ColorSpin(int16_t x, int16_t y, uint16_t color, uint16_t help_context)
    : SpinBox(x, y, help_context) {
  const auto greatest = static_cast<int16_t>(GetMaxColor());
  SetParams(static_cast<int16_t>(color), 0, greatest, static_cast<int16_t>(greatest / 2 + 1), 1);
}

void ColorSpin::Draw() {
  SpinBox::Draw();
  HideMouse();
  SetViewportToBounds(this);
  SetColor(0);
  Rectangle(3, 3, FieldRight() - 3, Height - 3);
  ShowMouse();
}

// The swatch of the current colour, whatever colour is asked for: erasing and
// drawing both show it.
void ColorSpin::DrawValue(uint16_t) {
  HideMouse();
  SetViewportToBounds(this);
  SetFillStyle(SolidFill, Value);
  Bar(4, 4, FieldRight() - 4, Height - 4);
  ShowMouse();
}

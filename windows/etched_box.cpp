/*
 * Draws two rectangles offset by one pixel, dark first and then white, so that the white lines win
 * where they cross and the frame looks engraved.
 */
#include "windows/etched_box.h"

#include "platform/graphics/graph.h"
#include "views/mouse.h"

EtchedBox::EtchedBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
    : View(x1, y1, static_cast<int16_t>(x2 - x1), static_cast<int16_t>(y2 - y1), 0) {}

void EtchedBox::Draw() {
  BeginDraw(this);
  HideMouse();
  SetColor(8);
  Rectangle(0, 0, Width - 1, Height - 1);
  SetColor(15);
  Rectangle(1, 1, Width, Height);
  ShowMouse();
}

/*
 * Paints a filled panel with a black outline and two nested edge rings; swapping the light and
 * dark colours turns a raised panel into a sunken one.
 */
#include "windows/relief.h"

#include "platform/graphics/graph.h"
#include "views/mouse.h"

void DrawRelief(int x1, int y1, int x2, int y2, int fill_color, bool raised) {
  HideMouse();
  SetFillStyle(SolidFill, fill_color);
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetColor(0);
  Rectangle(x1, y1, x2, y2);
  Bar(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
  const int light = raised ? 15 : 8;
  const int dark = raised ? 8 : 15;
  for (int i = 1; i <= 2; ++i) {
    SetColor(light);
    // The pen starts at the bottom left, goes up and right in the first colour, then down and back
    // in the second, closing the ring.
    MoveTo(x1 + i, y2 - i);
    LineTo(x1 + i, y1 + i);
    LineTo(x2 - i, y1 + i);
    SetColor(dark);
    LineTo(x2 - i, y2 - i);
    LineTo(x1 + i, y2 - i);
  }
  SetTextStyle(DefaultFont, HorizDir, 1);
  ShowMouse();
}

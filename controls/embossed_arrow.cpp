/*
 * Draws the button face in two layers: a relief from DrawRelief, then one character printed twice,
 * one pixel apart, the second print lying over the first.
 */
#include "controls/embossed_arrow.h"

#include <string_view>

#include "platform/graphics/graph.h"
#include "settings/record/settings_record.h"
#include "views/mouse.h"
#include "windows/relief.h"

void DrawEmbossedArrow(int x, int y, int size, uint8_t character, bool raised) {
  HideMouse();
  DrawRelief(x, y, x + size, y + size, Settings.ScrollArrowColor, raised);
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(CenterText, CenterText);
  const char glyph[1] = {static_cast<char>(character)};
  // The length is given explicitly because the array has no terminating zero.
  const std::string_view text(glyph, 1);
  const int cx = x + size / 2, cy = y + size / 2;
  SetColor(raised ? 0 : 15);
  OutTextXY(cx - 1, cy - 1, text);
  SetColor(raised ? 15 : 0);
  OutTextXY(cx, cy, text);
  ShowMouse();
}

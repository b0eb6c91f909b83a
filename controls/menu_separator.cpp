/*
 * Draws a rule across a three-pixel-high entry, colour 15 directly under colour 8.
 */
#include "controls/menu.h"
#include "platform/graphics/graph.h"
#include "views/mouse.h"

MenuSeparator::MenuSeparator() : MenuItem(0, 0, 0, 3) {}

void MenuSeparator::Draw() {
  BeginDraw(this);
  HideMouse();
  SetColor(8);
  Line(0, 1, Width, 1);
  SetColor(15);
  Line(0, 2, Width, 2);
  ShowMouse();
}

/*
 * Loads one icon when built, keeps it until Done and paints it at its corner; an icon that failed
 * to load or whose header does not fit leaves the area unpainted.
 */
#include "windows/icon_view.h"

#include "platform/graphics/graph.h"
#include "views/mouse.h"
#include "windows/icon_file.h"

IconView::IconView(int16_t x, int16_t y, uint16_t icon_index) : View(x, y, 32, 32, 0) {
  Image = icon_index > 0 ? LoadIcon(icon_index) : nullptr;
}

void IconView::Done(bool release) {
  View::Done(false);
  FreeIcon(Image);
  if (release) delete this;
}

void IconView::Draw() {
  BeginDraw(this);
  HideMouse();
  if (Image != nullptr && IconImageFits(Image, IconRecordSize)) PutImage(0, 0, Image, NormalPut);
  ShowMouse();
}

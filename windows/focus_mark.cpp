/*
 * Frames a view one pixel outside its edges, with the full-screen viewport set because the corners
 * are given in screen coordinates.
 */
#include "windows/focus_mark.h"

#include "platform/graphics/graph.h"
#include "views/mouse.h"
#include "views/view.h"

void DrawFocusMark(const View* view, int color) { DrawFocusMark(view, view->Width, color); }

void DrawFocusMark(const View* view, int width, int color) {
  HideMouse();
  FullScreenViewport();
  SetColor(color);
  Rectangle(view->OriginX - 1, view->OriginY - 1, view->OriginX + width + 1,
            view->OriginY + view->Height + 1);
  ShowMouse();
}

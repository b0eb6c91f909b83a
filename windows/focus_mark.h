#pragma once
// The one-pixel frame just outside a view that marks it active, in screen
// coordinates; drawn again in the colour around the view, it goes away.
class View;

void DrawFocusMark(const View* view, int color);
// Around the view's first `width` pixels only (a spin box marks its number field).
void DrawFocusMark(const View* view, int width, int color);

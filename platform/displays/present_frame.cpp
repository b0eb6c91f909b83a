#include "platform/displays/present_frame.h"

#include <algorithm>
#include <cstring>

namespace {

// The 16 x 16 pointer's place, clipped to the screen; false when hidden.
bool PointerArea(const MouseCursorImage& image, int width, int height, ScreenRect& r) {
  if (!image.visible) return false;
  r = {std::max(0, image.x - image.hot_x), std::max(0, image.y - image.hot_y),
       std::min(width - 1, image.x - image.hot_x + 15), std::min(height - 1, image.y - image.hot_y + 15)};
  return r.x1 <= r.x2 && r.y1 <= r.y2;
}

}  // namespace

bool PointerChanged(const MouseCursorImage& presented) {
  const MouseCursorImage now = MouseDriverCursor();
  if (now.visible != presented.visible) return true;
  if (!now.visible) return false;
  return now.x != presented.x || now.y != presented.y || now.hot_x != presented.hot_x ||
         now.hot_y != presented.hot_y || std::memcmp(now.masks, presented.masks, sizeof now.masks) != 0;
}

int PrepareFrame(const Screen& screen, bool whole, const MouseCursorImage& before, const MouseCursorImage& now,
                 uint32_t* rgb, ScreenRect (&areas)[kMaxPresentAreas]) {
  const int width = screen.Width(), height = screen.Height();
  int count = 0;
  if (whole) {
    areas[count++] = {0, 0, width - 1, height - 1};
  } else {
    for (const ScreenRect& r : screen.ChangedRects()) areas[count++] = r;
    if (PointerArea(before, width, height, areas[count])) ++count;
    if (PointerArea(now, width, height, areas[count])) ++count;
  }
  for (int i = 0; i < count; ++i) ScreenRectToRgb(screen, areas[i], rgb);
  DrawMouseCursor(rgb, width, height);
  return count;
}

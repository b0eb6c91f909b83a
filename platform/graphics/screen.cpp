/*
 * Keeps a short list of changed rectangles for the frame buffer and converts palette indices to
 * RGB. MarkChanged clips an area and drops it if the newest entry already covers it; otherwise Add
 * merges it into the list. The conversions only read the buffer and leave the marks alone, so
 * clearing them is up to the caller.
 */
#include "platform/graphics/screen.h"

#include <algorithm>

namespace {

ScreenRect Union(const ScreenRect& a, const ScreenRect& b) {
  return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

bool Contains(const ScreenRect& outer, const ScreenRect& inner) {
  return outer.x1 <= inner.x1 && outer.y1 <= inner.y1 && outer.x2 >= inner.x2 && outer.y2 >= inner.y2;
}

// What merging costs: the pixels the union covers beyond the two areas.
int64_t MergeWaste(const ScreenRect& a, const ScreenRect& b) { return Union(a, b).Area() - a.Area() - b.Area(); }

// Neighbours (rows of one bar, letters of one line) merge at once.
bool MergesFreely(const ScreenRect& a, const ScreenRect& b) {
  // Two 8 x 8 letters 8 pixels apart waste 192 - 128 = 64, within 128 / 4 + 64 = 96, and merge; 16
  // apart they waste 128 and stay separate. Overlap can make the waste negative.
  return MergeWaste(a, b) <= (a.Area() + b.Area()) / 4 + 64;
}

}  // namespace

void Screen::Resize(int width, int height) {
  width_ = width > 0 ? width : 0;
  height_ = height > 0 ? height : 0;
  pixels_.assign(static_cast<size_t>(width_) * height_, 0);
  // Old areas may lie outside the new size, and a larger one would swallow the full-screen mark
  // below.
  rect_count_ = 0;
  MarkChanged();
}

void Screen::MarkChanged(int x1, int y1, int x2, int y2) {
  ScreenRect r{std::max(x1, 0), std::max(y1, 0), std::min(x2, width_ - 1), std::min(y2, height_ - 1)};
  if (r.x1 > r.x2 || r.y1 > r.y2) return;
  if (rect_count_ > 0 && Contains(rects_[rect_count_ - 1], r)) return;  // the usual case: the same area again
  Add(r);
}

void Screen::Add(const ScreenRect& r) {
  for (int i = 0; i < rect_count_; ++i) {
    if (Contains(rects_[i], r)) return;
  }
  ScreenRect merged = r;
  // Fold in every area the new one merges with freely, the last one first.
  for (int i = rect_count_ - 1; i >= 0; --i) {
    if (Contains(merged, rects_[i]) || MergesFreely(merged, rects_[i])) {
      merged = Union(merged, rects_[i]);
      // The last entry fills the gap, so order is lost; each fold shortens the list, so the
      // restarts end.
      rects_[i] = rects_[--rect_count_];
      i = rect_count_;  // the grown area may now merge with ones already passed
    }
  }
  // A full list gives up its cheapest partner, which keeps the append below within the array.
  if (rect_count_ == kMaxChangedRects) {
    int best = 0;
    for (int i = 1; i < rect_count_; ++i)
      if (MergeWaste(merged, rects_[i]) < MergeWaste(merged, rects_[best])) best = i;
    merged = Union(merged, rects_[best]);
    rects_[best] = rects_[--rect_count_];
  }
  rects_[rect_count_++] = merged;
  int64_t covered = 0;
  for (int i = 0; i < rect_count_; ++i) covered += rects_[i].Area();
  // Above three quarters of the screen, one full area replaces the list: at 640 x 480, more than
  // 230400 pixels. Overlaps count twice.
  if (rect_count_ > 1 && covered * 4 > int64_t{width_} * height_ * 3) {
    rects_[0] = {0, 0, width_ - 1, height_ - 1};
    rect_count_ = 1;
  }
}

Screen& TheScreen() {
  static Screen screen;
  return screen;
}

const uint32_t kPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

void ScreenToRgb(const Screen& screen, uint32_t* rgb) {
  const uint8_t* pixels = screen.Data();
  const size_t count = static_cast<size_t>(screen.Width()) * screen.Height();
  for (size_t i = 0; i < count; ++i) rgb[i] = kPalette[pixels[i] & 0x0F];
}

// Does not clip: the area must lie within the screen, as those from ChangedRects do.
void ScreenRectToRgb(const Screen& screen, const ScreenRect& r, uint32_t* rgb) {
  const int width = screen.Width();
  for (int y = r.y1; y <= r.y2; ++y) {
    const size_t row = static_cast<size_t>(y) * width;
    const uint8_t* in = screen.Data() + row;
    uint32_t* out = rgb + row;
    for (int x = r.x1; x <= r.x2; ++x) out[x] = kPalette[in[x] & 0x0F];
  }
}

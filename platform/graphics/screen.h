#pragma once
// The frame buffer behind the graphics device: one palette index per pixel, and
// the areas changed since the display last presented them.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Inclusive corners, in screen pixels.
struct ScreenRect {
  int x1, y1, x2, y2;
  int64_t Area() const { return int64_t{x2 - x1 + 1} * (y2 - y1 + 1); }
};

class Screen {
 public:
  // Areas kept apart before the nearest ones are merged.
  static constexpr int kMaxChangedRects = 8;

  void Resize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  uint8_t Pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  void SetPixel(int x, int y, uint8_t color) {
    pixels_[static_cast<size_t>(y) * width_ + x] = color;
    MarkChanged(x, y, x, y);
  }
  // Writing through a row is followed by MarkChanged of what was written.
  uint8_t* Row(int y) { return &pixels_[static_cast<size_t>(y) * width_]; }
  const uint8_t* Data() const { return pixels_.data(); }

  // Every drawing call marks what it wrote; the display clears the marks when it
  // presents. The changed areas cover every changed pixel; they may overlap and
  // cover more, and become the whole screen when they would cover most of it.
  bool Changed() const { return rect_count_ > 0; }
  void MarkChanged() { MarkChanged(0, 0, width_ - 1, height_ - 1); }
  void MarkChanged(int x1, int y1, int x2, int y2);  // clipped to the screen
  std::span<const ScreenRect> ChangedRects() const { return {rects_, static_cast<size_t>(rect_count_)}; }
  void ClearChanged() { rect_count_ = 0; }

 private:
  void Add(const ScreenRect& r);
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  ScreenRect rects_[kMaxChangedRects]{};
  int rect_count_ = 0;
};

Screen& TheScreen();

// The standard 16-colour EGA/VGA palette as 0xRRGGBB.
extern const uint32_t kPalette[16];

// The screen as 0xRRGGBB pixels (the window's pixel format), row after row.
void ScreenToRgb(const Screen& screen, uint32_t* rgb);
// Only the pixels of one area, into a picture of the screen's size.
void ScreenRectToRgb(const Screen& screen, const ScreenRect& r, uint32_t* rgb);

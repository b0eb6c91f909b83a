#pragma once
// The frame buffer behind the graphics device: one palette index per pixel.
#include <cstddef>
#include <cstdint>
#include <vector>

class Screen {
 public:
  void Resize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  uint8_t Pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  void SetPixel(int x, int y, uint8_t color) {
    pixels_[static_cast<size_t>(y) * width_ + x] = color;
    changed_ = true;
  }
  uint8_t* Row(int y) { return &pixels_[static_cast<size_t>(y) * width_]; }
  const uint8_t* Data() const { return pixels_.data(); }
  // Set by every drawing call; the display clears it when it presents.
  bool Changed() const { return changed_; }
  void MarkChanged() { changed_ = true; }
  void ClearChanged() { changed_ = false; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  bool changed_ = false;
};

Screen& TheScreen();

// The standard 16-colour EGA/VGA palette as 0xRRGGBB.
extern const uint32_t Palette[16];

// The screen as 0xRRGGBB pixels (the window's pixel format), row after row.
void ScreenToRgb(const Screen& screen, uint32_t* rgb);

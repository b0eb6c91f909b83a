/*
 * Holds the one shared frame buffer and turns its palette indexes into RGB.
 */
#include "platform/screen.h"

void Screen::Resize(int width, int height) {
  width_ = width > 0 ? width : 0;
  height_ = height > 0 ? height : 0;
  // Blanks the old picture too, and pointers from Row or Data may no longer be valid.
  pixels_.assign(static_cast<size_t>(width_) * height_, 0);
  changed_ = true;
}

Screen& TheScreen() {
  static Screen screen;
  return screen;
}

const uint32_t Palette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

void ScreenToRgb(const Screen& screen, uint32_t* rgb) {
  const uint8_t* pixels = screen.Data();
  const size_t count = static_cast<size_t>(screen.Width()) * screen.Height();
  // Only the low four bits count, so 0x1F gives entry 15.
  for (size_t i = 0; i < count; ++i) rgb[i] = Palette[pixels[i] & 0x0F];
}

// The graphics device on the headless display, and the conversion a window present does.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/graphics/graph.h"
#include "platform/pc/mouse_driver.h"
#include "platform/graphics/screen.h"
#include "support/headless_fixture.h"

namespace {

// Resets the platform before and after, so that no benchmark inherits the graphics state of
// another.
struct Screen480 {
  Screen480() {
    ResetPlatform();
    int driver = InstallUserDriver("HEADLESS", nullptr), mode = VGAHi;
    InitGraph(driver, mode, "");
  }
  ~Screen480() { ResetPlatform(); }
};

void BM_FullScreenBar(benchmark::State& state) {
  Screen480 screen;
  int color = 0;
  for (auto _ : state) {
    // Cycles through 1 to 15 and then 0, so each fill changes the screen's colour.
    SetFillStyle(SolidFill, ++color & 15);
    Bar(0, 0, GetMaxX(), GetMaxY());
  }
}
BENCHMARK(BM_FullScreenBar)->Unit(benchmark::kMicrosecond);

void BM_FullScreenPatternBar(benchmark::State& state) {
  Screen480 screen;
  const uint8_t pattern[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  SetFillPattern(pattern, 14);
  for (auto _ : state) Bar(0, 0, GetMaxX(), GetMaxY());
}
BENCHMARK(BM_FullScreenPatternBar)->Unit(benchmark::kMicrosecond);

void BM_FullScreenGetPutImage(benchmark::State& state) {
  Screen480 screen;
  for (int y = 0; y <= GetMaxY(); ++y)
    for (int x = 0; x <= GetMaxX(); ++x) PutPixel(x, y, (x ^ y) & 15);
  // ImageSize counts the image header as well as the pixels, so GetImage stays within the buffer.
  std::vector<uint8_t> image(ImageSize(0, 0, GetMaxX(), GetMaxY()));
  for (auto _ : state) {
    GetImage(0, 0, GetMaxX(), GetMaxY(), image.data());
    // Puts the same picture back in place, so every round copies identical data.
    PutImage(0, 0, image.data(), NormalPut);
  }
}
BENCHMARK(BM_FullScreenGetPutImage)->Unit(benchmark::kMicrosecond);

void BM_Text480LinesOf80(benchmark::State& state) {
  Screen480 screen;
  std::string line;
  // Runs from 'A' to 'z', 58 characters, and starts again at 'A' for the remaining 22.
  for (int i = 0; i < 80; ++i) line += static_cast<char>('A' + i % 58);
  for (auto _ : state) {
    // The lines lie one pixel apart and overlap; those starting below row 472 are cut at the
    // bottom edge by the 8-pixel font.
    for (int row = 0; row < 480; ++row) OutTextXY(0, row, line);
  }
}
BENCHMARK(BM_Text480LinesOf80)->Unit(benchmark::kMicrosecond);

// One present of a full screen: palette indices to the window's 32-bit pixels,
// with the pointer drawn over them.
void BM_PresentConversion(benchmark::State& state) {
  Screen480 screen;
  for (int y = 0; y <= GetMaxY(); ++y)
    for (int x = 0; x <= GetMaxX(); ++x) PutPixel(x, y, (x + y) & 15);
  uint16_t buttons;
  // A reset leaves the pointer hidden, so it must come before the show for DrawMouseCursor to have
  // something to draw.
  MouseDriverReset(buttons);
  MouseDriverShow();
  std::vector<uint32_t> rgb(640 * 480);
  for (auto _ : state) {
    // Rewrites every pixel, which also removes the pointer drawn in the round before.
    ScreenToRgb(TheScreen(), rgb.data());
    DrawMouseCursor(rgb.data(), 640, 480);
    benchmark::DoNotOptimize(rgb.data());
  }
}
BENCHMARK(BM_PresentConversion)->Unit(benchmark::kMicrosecond);

}  // namespace

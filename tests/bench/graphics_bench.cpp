// The graphics device on the headless display (the window's present: window_bench.cpp).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/graphics/graph.h"
#include "platform/graphics/screen.h"
#include "support/headless_fixture.h"

namespace {

// Holds the 640 x 480 headless screen for one benchmark. Each benchmark declares it before its
// loop, so setting up and resetting the platform stay outside the timed part.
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
    // Runs through 1 to 15, then 0, so no bar has the colour of the one before.
    SetFillStyle(SolidFill, ++color & 15);
    Bar(0, 0, GetMaxX(), GetMaxY());
  }
}
BENCHMARK(BM_FullScreenBar)->Unit(benchmark::kMicrosecond);

void BM_FullScreenPatternBar(benchmark::State& state) {
  Screen480 screen;
  // 0xAA and 0x55 are complementary bit rows, which makes a one-pixel checkerboard.
  const uint8_t pattern[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  SetFillPattern(pattern, 14);
  for (auto _ : state) Bar(0, 0, GetMaxX(), GetMaxY());
}
BENCHMARK(BM_FullScreenPatternBar)->Unit(benchmark::kMicrosecond);

void BM_FullScreenGetPutImage(benchmark::State& state) {
  Screen480 screen;
  for (int y = 0; y <= GetMaxY(); ++y)
    for (int x = 0; x <= GetMaxX(); ++x) PutPixel(x, y, (x ^ y) & 15);
  // Allocated once, before the loop, so that only the two copies are timed.
  std::vector<uint8_t> image(ImageSize(0, 0, GetMaxX(), GetMaxY()));
  for (auto _ : state) {
    GetImage(0, 0, GetMaxX(), GetMaxY(), image.data());
    PutImage(0, 0, image.data(), NormalPut);
  }
}
BENCHMARK(BM_FullScreenGetPutImage)->Unit(benchmark::kMicrosecond);

void BM_Text480LinesOf80(benchmark::State& state) {
  Screen480 screen;
  std::string line;
  // The 58 characters from 'A' to 'z', then from 'A' again to fill 80.
  for (int i = 0; i < 80; ++i) line += static_cast<char>('A' + i % 58);
  for (auto _ : state) {
    // Lines start one pixel row apart, so they overlap and the last ones run past the bottom edge.
    for (int row = 0; row < 480; ++row) OutTextXY(0, row, line);
  }
}
BENCHMARK(BM_Text480LinesOf80)->Unit(benchmark::kMicrosecond);

}  // namespace

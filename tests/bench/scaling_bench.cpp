// The scaler alone, from the 640 x 480 picture in 0xRRGGBB into an output
// buffer: the areas a pointer move, a player move and a whole screen send,
// filling a 1366 x 768 laptop (1.6, sharp), a 1920 x 1080 screen (2.25,
// sharp) and a 1280 x 960 window (2, whole).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/displays/scaling.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

struct Output {
  Output(int w, int h) : w(w), h(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h)) {
    scaler.Plan(kWidth, kHeight, FitPicture(w, h, kWidth, kHeight));
    // The game's sixteen colours in stripes: flat runs, as the game's screens have.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) picture[static_cast<size_t>(y) * kWidth + x] = kColors[((x / 7) + (y / 5)) & 15];
  }
  void Scale(const ScreenRect& area) {
    scaler.Scale(picture.data(), area, reinterpret_cast<uint8_t*>(pixels.data()), static_cast<size_t>(w) * 4,
                 PixelOrder::kXrgb);
  }
  static constexpr uint32_t kColors[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                           0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                           0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  int w, h;
  std::vector<uint32_t> picture = std::vector<uint32_t>(static_cast<size_t>(kWidth) * kHeight);
  std::vector<uint32_t> pixels;
  Scaler scaler;
};

void Sizes(benchmark::internal::Benchmark* b) { b->Args({1366, 768})->Args({1920, 1080})->Args({1280, 960}); }

// The pointer's old and new places, three pixels apart: one area of 19 x 16.
void BM_ScalePointerArea(benchmark::State& state) {
  Output out(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  int x = 0;
  for (auto _ : state) {
    x = (x + 3) % 600;
    out.Scale(ScreenRect{x, 200, x + 18, 215});
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ScalePointerArea)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

// A player move: two squares of a 20 x 18 maze, 12 x 11 each.
void BM_ScalePlayerSquares(benchmark::State& state) {
  Output out(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    out.Scale(ScreenRect{100, 100, 111, 110});
    out.Scale(ScreenRect{112, 100, 123, 110});
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ScalePlayerSquares)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

void BM_ScaleWholePicture(benchmark::State& state) {
  Output out(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    out.Scale(ScreenRect{0, 0, kWidth - 1, kHeight - 1});
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ScaleWholePicture)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

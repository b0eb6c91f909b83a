// The window display's present on SDL's offscreen driver: the conversion and
// scaling into the window surface (the upload to a real X server is measured by
// scripts/measure-window). Whole scales 1, 2 and 4 (a 4K screen), and the sharp
// scale filling a laptop's 1366 x 768 (1.6) and a 1920 x 1080 screen (2.25).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/display.h"
#include "platform/displays/sdl/sdl_display.h"
#include "platform/graphics/graph.h"
#include "platform/pc/mouse_driver.h"
#include "platform/graphics/screen.h"
#include "platform/pc/bios_keyboard.h"
#include "platform/pc/host_turn.h"
#include "support/headless_fixture.h"

namespace {

struct Window {
  explicit Window(int scale) : Window(640 * scale, 480 * scale) {}
  Window(int w, int h) {
    ResetPlatform();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    int driver = InstallUserDriver("WINDOW", nullptr), mode = VGAHi;
    InitGraph(driver, mode, "");
    if (GraphResult() != grOk) return;
    display = static_cast<SdlDisplay*>(CurrentDisplay());
    SDL_Window* win = display->Window();
    SDL_SetWindowSize(win, w, h);
    for (int y = 0; y <= GetMaxY(); ++y)
      for (int x = 0; x <= GetMaxX(); ++x) PutPixel(x, y, (x + y) & 15);
    uint16_t buttons;
    MouseDriverReset(buttons);
    MouseDriverShow();
    display->PresentNow();  // the first picture, whole
    const SDL_Surface* surface = SDL_GetWindowSurface(win);
    if (surface == nullptr || surface->w != w || surface->h != h) {
      wrong_size = "the window is not of the size measured";
    }
  }
  ~Window() {
    CloseGraph();
    ResetPlatform();
  }
  SdlDisplay* display = nullptr;
  const char* wrong_size = nullptr;  // why the window is not the benchmark's
};

// Whether the window is there at the benchmark's size; ends the benchmark with
// an error otherwise.
bool Ready(benchmark::State& state, const Window& window) {
  if (window.display == nullptr) state.SkipWithError("no offscreen video driver");
  else if (window.wrong_size != nullptr) state.SkipWithError(window.wrong_size);
  else return true;
  return false;
}

// A window of the benchmark's two arguments, or of its one whole scale.
Window Sized(const benchmark::State& state) {
  return state.range(1) > 0 ? Window(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))
                            : Window(static_cast<int>(state.range(0)));
}

// Whole scales 1, 2 and 4, and filling 1366 x 768 and 1920 x 1080.
void WindowSizes(benchmark::internal::Benchmark* b) {
  b->Args({1, 0})->Args({2, 0})->Args({4, 0})->Args({1366, 768})->Args({1920, 1080});
}

// Everything changed: a screen saver's clear, a full repaint.
void BM_WindowPresentWholeScreen(benchmark::State& state) {
  Window window = Sized(state);
  if (!Ready(state, window)) return;
  Screen& screen = TheScreen();
  int shift = 0;
  for (auto _ : state) {
    shift ^= 1;  // every pixel changes, the worst case for the sharp scale
    for (int y = 0; y < screen.Height(); ++y) {
      uint8_t* row = screen.Row(y);
      for (int x = 0; x < screen.Width(); ++x) row[x] = static_cast<uint8_t>((x + y + shift) & 15);
    }
    screen.MarkChanged();
    window.display->PresentNow();
  }
}
BENCHMARK(BM_WindowPresentWholeScreen)
    ->Apply(WindowSizes)
    ->Unit(benchmark::kMicrosecond);

// The player moves: its old and new squares of a medium maze.
void BM_WindowPresentPlayerMove(benchmark::State& state) {
  Window window = Sized(state);
  if (!Ready(state, window)) return;
  int color = 0;
  for (auto _ : state) {
    color ^= 1;  // the square the player leaves and the one it enters change
    SetFillStyle(SolidFill, 14 - color);
    Bar(100, 100, 105, 105);
    SetFillStyle(SolidFill, 13 + color);
    Bar(112, 100, 117, 105);
    window.display->PresentNow();
  }
}
BENCHMARK(BM_WindowPresentPlayerMove)
    ->Apply(WindowSizes)
    ->Unit(benchmark::kMicrosecond);

// A screen saver's step: a slanted line drawn, an old one rubbed out.
void BM_WindowPresentSaverStep(benchmark::State& state) {
  Window window = Sized(state);
  if (!Ready(state, window)) return;
  MouseDriverHide();
  SetWriteMode(XORPut);
  SetColor(15);
  int step = 0;
  for (auto _ : state) {
    step = (step + 1) % 40;
    Line(10 + step * 15, 5, 630 - step * 10, 470);
    Line(600 - step * 12, 20, 30 + step * 14, 440);
    window.display->PresentNow();
  }
  SetWriteMode(CopyPut);
}
BENCHMARK(BM_WindowPresentSaverStep)
    ->Apply(WindowSizes)
    ->Unit(benchmark::kMicrosecond);

// Only the pointer moves: its old and new places.
void BM_WindowPresentPointerMove(benchmark::State& state) {
  Window window = Sized(state);
  if (!Ready(state, window)) return;
  int x = 0;
  for (auto _ : state) {
    x = (x + 3) % 600;
    MouseDriverHostInput(x, 200, 0);
    window.display->PresentNow();
  }
}
BENCHMARK(BM_WindowPresentPointerMove)
    ->Apply(WindowSizes)
    ->Unit(benchmark::kMicrosecond);

// A turn of the event loop that finds nothing: the key check and the mouse
// check pump, as the application's loops do before they wait.
void BM_WindowPumpTurn(benchmark::State& state) {
  Window window(1);
  if (!Ready(state, window)) return;
  for (auto _ : state) {
    benchmark::DoNotOptimize(BiosKeyWaiting());
    PumpDisplay();
  }
}
BENCHMARK(BM_WindowPumpTurn);

}  // namespace

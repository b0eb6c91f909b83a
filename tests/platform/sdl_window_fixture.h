#pragma once
// The window display on SDL's offscreen video driver: opened for each test (the
// test skipped where SDL has no such driver), its window taken from the display.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/display.h"
#include "platform/displays/sdl/sdl_display.h"
#include "platform/graphics/graph.h"
#include "support/headless_fixture.h"
#include "support/scoped_env.h"

class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPlatform();
    int driver = InstallUserDriver("WINDOW", nullptr), mode = VGAHi;
    InitGraph(driver, mode, "");
    if (GraphResult() != grOk) GTEST_SKIP() << "SDL has no offscreen video driver here";
    window_ = static_cast<SdlDisplay*>(CurrentDisplay())->Window();
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    CloseGraph();
    ResetPlatform();
  }
  // A key pressed in the window, its key code from the layout.
  SDL_Event KeyDown(SDL_Scancode scancode, uint16_t mod = 0, bool repeat = false) const {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(window_);
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    e.key.keysym.mod = mod;
    return e;
  }

  // Never the host's X server; software drawing only: no GL libraries to load
  // for a picture nobody sees.
  ScopedEnv x_{"DISPLAY", nullptr}, chosen_{"SDL_VIDEODRIVER", "offscreen"}, renderer_{"SDL_RENDER_DRIVER", "software"},
      framebuffer_{"SDL_FRAMEBUFFER_ACCELERATION", "0"};
  SDL_Window* window_ = nullptr;  // null when SetUp skipped or failed
};

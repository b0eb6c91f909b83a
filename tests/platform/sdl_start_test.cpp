// The window's start: the first pump shows the picture drawn before it, a key
// typed before that pump comes with its text (accents included), a key typed
// before the first wait for input ends that wait, and the host's pointer is
// hidden once the window waits.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/display.h"
#include "platform/displays/scaling.h"
#include "platform/graphics/graph.h"
#include "platform/graphics/screen.h"
#include "platform/pc/bios_keyboard.h"
#include "platform/pc/mouse_driver.h"
#include "sdl_window_fixture.h"
#include "support/scoped_env.h"

namespace {

class SdlStartTest : public SdlWindowTest {
 protected:
  ScopedEnv scale_{"QZLABY_SCALE", "whole"};

  // The surface's pixel over screen pixel (x, y), as 0xRRGGBB.
  uint32_t Shown(int x, int y) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    EXPECT_EQ(surface->format->format, SDL_PIXELFORMAT_RGB888);
    const OutputRect p = PlacePicture(surface->w, surface->h, 640, 480, ScaleMode::kWhole);
    const int ox = p.x + x * p.w / 640, oy = p.y + y * p.h / 480;
    uint32_t rgb = 0;
    std::memcpy(&rgb,
                static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(oy) * surface->pitch +
                    static_cast<size_t>(ox) * 4,
                4);
    return rgb & 0xFFFFFF;
  }
  void Push(const SDL_Event& event) {
    SDL_Event copy = event;
    ASSERT_EQ(SDL_PushEvent(&copy), 1);
  }
};

TEST_F(SdlStartTest, TheFirstPumpShowsThePictureDrawnBeforeIt) {
  if (window_ == nullptr) return;
  uint16_t buttons = 0;
  MouseDriverReset(buttons);  // the pointer hidden
  SetFillStyle(SolidFill, 14);  // yellow
  Bar(100, 50, 199, 149);
  PumpDisplay();
  EXPECT_EQ(Shown(150, 100), kPalette[14]);
  EXPECT_EQ(Shown(300, 300), kPalette[0]);
}

TEST_F(SdlStartTest, AKeyTypedBeforeTheFirstPumpBringsItsText) {
  if (window_ == nullptr) return;
  EXPECT_TRUE(SDL_IsTextInputActive()) << "text input from the window's opening on";
  // The key of "2" on a French layout: its character comes as text.
  const SDL_Event key = KeyDown(SDL_SCANCODE_2);
  Push(key);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.windowID = key.key.windowID;
  std::strcpy(text.text.text, "\xC3\xA9");  // é
  Push(text);
  PumpDisplay();
  ASSERT_EQ(BiosKeyCount(), 1);
  EXPECT_EQ(BiosReadKey() & 0xFF, 0x82) << "é in code page 437";
}

// The first wait takes the input queued before it as it starts what the first
// picture did not need; it must not then sleep on with that key unread. SDL's
// own wait (no X server here) would last a second of the minute asked for.
TEST_F(SdlStartTest, AKeyTypedBeforeTheFirstWaitEndsIt) {
  if (window_ == nullptr) return;
  PumpDisplay();  // the first picture
  Push(KeyDown(SDL_SCANCODE_RETURN));  // a key without text
  const uint32_t before = SDL_GetTicks();
  CurrentDisplay()->WaitForInput(60000);
  EXPECT_LT(SDL_GetTicks() - before, 500u) << "the wait went on with a key in hand";
  ASSERT_EQ(BiosKeyCount(), 1);
  EXPECT_EQ(BiosReadKey(), 0x1C0D);
}

TEST_F(SdlStartTest, TheHostPointerIsHiddenOnceTheWindowWaits) {
  if (window_ == nullptr) return;
  PumpDisplay();
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = SDL_GetWindowID(window_);
  motion.motion.x = 10;
  motion.motion.y = 10;
  Push(motion);
  IdleWait();  // input is there: returns at once
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "we draw the pointer ourselves";
}

}  // namespace

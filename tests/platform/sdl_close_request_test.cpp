// Closing the window display: SDL's quit event becomes the display's close
// request, which the program takes; no key is typed for it.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/display.h"
#include "platform/pc/bios_keyboard.h"
#include "sdl_window_fixture.h"

namespace {

using SdlCloseRequestTest = SdlWindowTest;

TEST_F(SdlCloseRequestTest, TheWindowsCloseButtonIsACloseRequestNotAKey) {
  if (window_ == nullptr) return;
  PumpDisplay();
  EXPECT_FALSE(CloseRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  PumpDisplay();
  EXPECT_TRUE(CloseRequested());
  EXPECT_EQ(BiosKeyCount(), 0);
  EXPECT_TRUE(TakeCloseRequest());
  EXPECT_FALSE(CloseRequested()) << "taken once";
  EXPECT_FALSE(TakeCloseRequest());
}

}  // namespace

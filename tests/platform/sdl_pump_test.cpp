// The window display's pump: the program pumps several times a turn (each key
// check, each mouse check), and the window looks at the X connection for input
// at most once a millisecond; what is queued is still taken at every pump.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/display.h"
#include "platform/displays/sdl/x11_connection.h"
#include "platform/pc/bios_keyboard.h"
#include "platform/pc/clock.h"
#include "platform/pc/host_turn.h"
#include "sdl_window_fixture.h"

namespace {

using SdlPumpTest = SdlWindowTest;

TEST_F(SdlPumpTest, PumpsInOneMillisecondLookAtTheConnectionOnce) {
  constexpr int kPumps = 200;
  PumpDisplay();
  const uint64_t looks = X11InputLooks();
  const uint64_t start = MonotonicMilliseconds();
  for (int i = 0; i < kPumps; ++i) PumpDisplay();
  const uint64_t end = MonotonicMilliseconds();
  // One look at most for each millisecond the pumps spanned.
  EXPECT_LE(X11InputLooks() - looks, end - start + 1) << kPumps << " pumps in " << end - start << " ms";
}

TEST_F(SdlPumpTest, AKeyQueuedBetweenPumpsOfOneMillisecondIsTakenAtTheNext) {
  PumpDisplay();
  SDL_Event key = KeyDown(SDL_SCANCODE_RIGHT);
  ASSERT_EQ(SDL_PushEvent(&key), 1);
  ASSERT_TRUE(BiosKeyWaiting());
  EXPECT_EQ(BiosReadKey(), 0x4D00);
}

}  // namespace

// The headless display's scripted close request: reported like input, and the
// next step waits until the program has taken it.
#include <gtest/gtest.h>

#include "platform/display.h"
#include "platform/pc/bios_keyboard.h"
#include "platform/pc/clock.h"
#include "support/headless_fixture.h"

namespace {

using HeadlessCloseRequestTest = HeadlessTest;

TEST_F(HeadlessCloseRequestTest, TheNextStepWaitsUntilTheRequestIsTaken) {
  Display().RequestClose();
  Display().Key(0x1E61);
  EXPECT_FALSE(CloseRequested());
  PumpDisplay();
  EXPECT_TRUE(CloseRequested());
  PumpDisplay();
  WakeIdleAt(ClockMilliseconds() + 100);
  IdleWait();
  EXPECT_EQ(BiosKeyCount(), 0) << "the key waits for the request to be taken";
  EXPECT_TRUE(TakeCloseRequest());
  EXPECT_FALSE(TakeCloseRequest());
  PumpDisplay();
  EXPECT_EQ(BiosReadKey(), 0x1E61);
  EXPECT_TRUE(Display().ScriptDone());
}

TEST_F(HeadlessCloseRequestTest, AResetForgetsAnUntakenRequest) {
  Display().RequestClose();
  PumpDisplay();
  ASSERT_TRUE(CloseRequested());
  Display().Reset();
  EXPECT_FALSE(CloseRequested());
}

}  // namespace

// The gamepad map's stick dead zone, and a held direction stepping at the
// repeat delay (each button's key is in host_input_test.cpp, through the layer).
#include "platform/displays/gamepad_map.h"

#include <gtest/gtest.h>

#include "platform/display.h"

namespace {

TEST(GamepadMap, TheStickWalksOutsideItsDeadZone) {
  EXPECT_EQ(StickDirection(0, 0), nullptr);
  EXPECT_EQ(StickDirection(0.49, -0.49), nullptr);
  EXPECT_EQ(StickDirection(-0.9, 0.2)->key, 0x4B00);
  EXPECT_EQ(StickDirection(0.6, 0.1)->key, 0x4D00);
  EXPECT_EQ(StickDirection(0.3, -1.0)->key, 0x4800);
  EXPECT_EQ(StickDirection(-0.7, 0.8)->key, 0x5000);  // the larger axis
}

TEST(GamepadMap, AHeldDirectionStepsAtTheRepeatDelayWithoutQueueing) {
  SetInputRepeatDelay(120);
  PadWalk walk;
  EXPECT_EQ(walk.ToNext(0), -1);
  walk.Hold(StickDirection(1, 0), 1000);
  EXPECT_EQ(walk.Due(1000, false), 0x4D00);  // at once, whatever the buffer holds
  EXPECT_EQ(walk.Due(1000, true), 0);
  EXPECT_EQ(walk.ToNext(1050), 70);
  EXPECT_EQ(walk.Due(1119, true), 0);
  EXPECT_EQ(walk.Due(1120, true), 0x4D00);
  EXPECT_EQ(walk.Due(1240, false), 0);  // the last step not taken yet: skipped
  EXPECT_EQ(walk.ToNext(1240), 120);
  EXPECT_EQ(walk.Due(1360, true), 0x4D00);
  walk.Hold(StickDirection(1, 0), 1400);  // the same direction: no new step
  EXPECT_EQ(walk.Due(1400, true), 0);
  walk.Hold(StickDirection(0, -1), 1410);  // another: at once
  EXPECT_EQ(walk.Due(1410, true), 0x4800);
  walk.Hold(nullptr, 1420);
  EXPECT_EQ(walk.Due(2000, true), 0);
  EXPECT_EQ(walk.ToNext(2000), -1);
  SetInputRepeatDelay(0);  // a repeat of 0: once a frame, never a spin
  walk.Hold(StickDirection(-1, 0), 3000);
  EXPECT_EQ(walk.Due(3000, true), 0x4B00);
  EXPECT_GT(walk.ToNext(3000), 0);
  SetInputRepeatDelay(kDefaultInputRepeatMs);
  EXPECT_EQ(InputRepeatDelay(), 150);
}

}  // namespace

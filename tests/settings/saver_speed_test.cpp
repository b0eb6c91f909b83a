// The fastest screen saver still waits for the display between its steps.
#include <gtest/gtest.h>

#include "app/application.h"
#include "app/screen_saver.h"
#include "controls/controls_fixture.h"
#include "platform/pc/clock.h"
#include "settings/record/settings_record.h"

namespace {

using SaverSpeedTest = ControlsTest;

TEST_F(SaverSpeedTest, SpeedZeroYieldsToTheDisplayOnEveryStep) {
  for (uint16_t speed : {0, 100}) {
    SCOPED_TRACE(speed);
    Settings.SaverSpeed = speed;
    Display().Wait(1000);
    Display().Key(kbSpace);
    const uint64_t start = ClockMilliseconds();
    const int presents = Display().Presents();
    ScreenSaver();
    const uint64_t elapsed = ClockMilliseconds() - start;
    const int steps = Display().Presents() - presents;
    EXPECT_GE(elapsed, 1000u);
    // Each step shows itself once; at speed 0 it waits for the display (at most a
    // step a frame), at 100 for its 100 ms.
    EXPECT_GE(steps, speed == 0 ? 1 : 9);
    EXPECT_LE(uint64_t(steps), speed == 0 ? elapsed / 16 + 2 : elapsed / 100 + 2);
    BiosClearKeys();
  }
}

}  // namespace

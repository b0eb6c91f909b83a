// The gamepad table: each button's key, the browser's and SDL's numbering, the
// stick's dead zone, and a held direction stepping at the repeat delay.
#include "platform/displays/gamepad_map.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(GamepadMap, EachButtonTypesItsKey) {
  struct Case {
    const char* name;
    int sdl, web;
    uint16_t key;
    bool walks;
  };
  for (const Case& c : {Case{"A", 0, 0, 0x1C0D, false}, Case{"B", 1, 1, 0x011B, false},
                        Case{"X", 2, 2, 0x0F09, false}, Case{"Y", 3, 3, 0x3B00, false},
                        Case{"Start", 6, 9, 0x4400, false}, Case{"Back", 4, 8, 0x2D00, false},
                        Case{"Haut", 11, 12, 0x4800, true}, Case{"Bas", 12, 13, 0x5000, true},
                        Case{"Gauche", 13, 14, 0x4B00, true}, Case{"Droite", 14, 15, 0x4D00, true}}) {
    const PadButton* sdl = PadButtonForSdl(c.sdl);
    const PadButton* web = PadButtonForWeb(c.web);
    ASSERT_NE(sdl, nullptr) << c.name;
    EXPECT_EQ(sdl, web) << c.name;
    EXPECT_STREQ(sdl->name, c.name);
    EXPECT_EQ(sdl->key, c.key) << c.name;
    EXPECT_EQ(sdl->walks, c.walks) << c.name;
  }
  EXPECT_EQ(PadButtonForSdl(5), nullptr);  // Guide
  EXPECT_EQ(PadButtonForWeb(16), nullptr);
  EXPECT_EQ(PadButtonForSdl(-1), nullptr);
}

TEST(GamepadMap, TheStickWalksOutsideItsDeadZone) {
  EXPECT_EQ(StickDirection(0, 0), nullptr);
  EXPECT_EQ(StickDirection(0.49, -0.49), nullptr);
  EXPECT_EQ(StickDirection(-0.9, 0.2)->key, 0x4B00);
  EXPECT_EQ(StickDirection(0.6, 0.1)->key, 0x4D00);
  EXPECT_EQ(StickDirection(0.3, -1.0)->key, 0x4800);
  EXPECT_EQ(StickDirection(-0.7, 0.8)->key, 0x5000);  // the larger axis
}

TEST(GamepadMap, AHeldDirectionStepsAtTheRepeatDelayWithoutQueueing) {
  uint16_t repeat = 120;
  SetPadRepeatSetting(&repeat);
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
  repeat = 0;  // a repeat of 0: once a frame, never a spin
  walk.Hold(StickDirection(-1, 0), 3000);
  EXPECT_EQ(walk.Due(3000, true), 0x4B00);
  EXPECT_GT(walk.ToNext(3000), 0);
  SetPadRepeatSetting(nullptr);
  EXPECT_EQ(PadRepeatDelay(), 150);
}

}  // namespace

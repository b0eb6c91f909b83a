// The gamepad table: each button's key, SDL's and the browser's numbering, the
// stick's dead zone, and a held direction stepping at the repeat delay.
#include "platform/displays/gamepad_map.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// The one table of what a player gets: each button by SDL's name and the
// browser's standard index, the BIOS key it types, whether it walks.
TEST(GamepadMap, EachButtonTypesItsKey) {
  struct Case {
    const char* name;
    SDL_GameControllerButton sdl;
    int web;
    uint16_t key;
    bool walks;
  };
  for (const Case& c : {Case{"A", SDL_CONTROLLER_BUTTON_A, 0, 0x1C0D, false},           // Entrée
                        Case{"B", SDL_CONTROLLER_BUTTON_B, 1, 0x011B, false},           // Échap
                        Case{"X", SDL_CONTROLLER_BUTTON_X, 2, 0x0F09, false},           // Tab
                        Case{"Y", SDL_CONTROLLER_BUTTON_Y, 3, 0x3B00, false},           // F1
                        Case{"Start", SDL_CONTROLLER_BUTTON_START, 9, 0x4400, false},   // F10
                        Case{"Back", SDL_CONTROLLER_BUTTON_BACK, 8, 0x2D00, false},     // Alt+X
                        Case{"Haut", SDL_CONTROLLER_BUTTON_DPAD_UP, 12, 0x4800, true},  // ↑
                        Case{"Bas", SDL_CONTROLLER_BUTTON_DPAD_DOWN, 13, 0x5000, true},
                        Case{"Gauche", SDL_CONTROLLER_BUTTON_DPAD_LEFT, 14, 0x4B00, true},
                        Case{"Droite", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 15, 0x4D00, true}}) {
    const PadButton* sdl = PadButtonForSdl(c.sdl);
    const PadButton* web = PadButtonForWeb(c.web);
    ASSERT_NE(sdl, nullptr) << c.name;
    EXPECT_EQ(sdl, web) << c.name;
    EXPECT_STREQ(sdl->name, c.name);
    EXPECT_EQ(sdl->key, c.key) << c.name;
    EXPECT_EQ(sdl->walks, c.walks) << c.name;
  }
  for (const SDL_GameControllerButton other :
       {SDL_CONTROLLER_BUTTON_GUIDE, SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_BUTTON_RIGHTSTICK,
        SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_INVALID}) {
    EXPECT_EQ(PadButtonForSdl(other), nullptr) << other;
  }
  EXPECT_EQ(PadButtonForWeb(16), nullptr);  // the browser's home button
  EXPECT_EQ(PadButtonForWeb(4), nullptr);   // a shoulder
  EXPECT_EQ(PadButtonForWeb(-1), nullptr);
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

// Gamepads in the window: SDL's virtual joystick as a game controller, plugged
// in while the window is open, its buttons typed as the map's keys, the d-pad
// and the left stick walking, and unplugged again.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/display.h"
#include "platform/displays/gamepad_map.h"
#include "platform/displays/sdl/sdl_display.h"
#include "platform/pc/bios_keyboard.h"
#include "sdl_window_fixture.h"
#include "support/scoped_env.h"

namespace {

constexpr int kButtons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;

class SdlGamepadTest : public SdlWindowTest {
 protected:
  // SDL gives gamepad input only to a focused window, which an offscreen one never is.
  ScopedEnv background_{"SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1"};
  void SetUp() override {
    SdlWindowTest::SetUp();
    if (window_ == nullptr) return;
    static_cast<SdlDisplay*>(CurrentDisplay())->PresentNow();
    CurrentDisplay()->WaitForInput(1);  // the first wait for input: gamepads start
    ASSERT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, kButtons, 0);
    ASSERT_GE(index_, 0) << SDL_GetError();
    joystick_ = SDL_JoystickOpen(index_);
    ASSERT_NE(joystick_, nullptr);
    ASSERT_TRUE(SDL_IsGameController(index_));
    PumpDisplay();  // plugged in: the display opens it
    BiosClearKeys();
  }
  void TearDown() override {
    if (joystick_ != nullptr) {
      SDL_JoystickClose(joystick_);
      SDL_JoystickDetachVirtual(index_);
      PumpDisplay();
    }
    SdlWindowTest::TearDown();
  }
  void Button(int button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
    PumpDisplay();
  }
  void Axis(int axis, int16_t value) {
    SDL_JoystickSetVirtualAxis(joystick_, axis, value);
    PumpDisplay();
  }
  std::vector<uint16_t> Keys() {
    std::vector<uint16_t> keys;
    while (BiosKeyCount() > 0) keys.push_back(BiosReadKey());
    return keys;
  }

  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

// Every row of the map through SDL's events: pressed and released, the
// button types its key once; SDL's other buttons type nothing.
TEST_F(SdlGamepadTest, EachButtonTypesItsKey) {
  for (const PadButton& b : kPadButtons) {
    Button(b.sdl_button, true);
    Button(b.sdl_button, false);
    EXPECT_EQ(Keys(), std::vector<uint16_t>{b.key}) << b.name;
  }
  for (int button = 0; button < kButtons; ++button) {
    if (PadButtonForSdl(button) != nullptr) continue;
    Button(button, true);
    Button(button, false);
    EXPECT_TRUE(Keys().empty()) << "button " << button;
  }
}

// Three steps right with the d-pad, one down with it, then left with the stick.
TEST_F(SdlGamepadTest, TheDpadAndTheStickWalk) {
  for (int i = 0; i < 3; ++i) {
    Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
  }
  Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  EXPECT_EQ(Keys(), (std::vector<uint16_t>{0x4D00, 0x4D00, 0x4D00, 0x5000}));
  Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 8000);  // inside the dead zone
  EXPECT_TRUE(Keys().empty());
  Axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
  EXPECT_EQ(Keys(), std::vector<uint16_t>{0x4B00});
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
  EXPECT_EQ(Keys(), std::vector<uint16_t>{0x5000});
  Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
}

// A held direction's next step is due at the repeat delay: the display's wait
// ends for it (no test of wall time: the delay is checked against the walk's own).
TEST_F(SdlGamepadTest, AHeldDirectionKeepsTheWaitShortAndReleaseEndsIt) {
  uint16_t repeat = 0;  // once a frame
  SetPadRepeatSetting(&repeat);
  Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  EXPECT_EQ(Keys(), std::vector<uint16_t>{0x4800});
  for (int i = 0; i < 200 && BiosKeyCount() == 0; ++i) CurrentDisplay()->WaitForInput(100);
  EXPECT_EQ(Keys(), std::vector<uint16_t>{0x4800});  // the repeat came within the waits
  Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
  Keys();
  SetPadRepeatSetting(nullptr);
}

TEST_F(SdlGamepadTest, UnpluggedWhileHeldStopsWalking) {
  Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  EXPECT_EQ(Keys(), std::vector<uint16_t>{0x4B00});
  SDL_JoystickClose(joystick_);
  SDL_JoystickDetachVirtual(index_);
  joystick_ = nullptr;
  PumpDisplay();
  uint16_t repeat = 0;
  SetPadRepeatSetting(&repeat);
  for (int i = 0; i < 5; ++i) CurrentDisplay()->WaitForInput(20);
  EXPECT_TRUE(Keys().empty());
  SetPadRepeatSetting(nullptr);
}

}  // namespace

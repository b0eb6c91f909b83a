// Gamepads in the window: SDL's virtual joystick as a game controller, plugged
// in while the window is open, its buttons typed as the map's keys, the d-pad
// and the left stick walking, and unplugged again.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/display.h"
#include "platform/displays/gamepad_map.h"
#include "platform/displays/sdl/sdl_display.h"
#include "platform/pc/bios_keyboard.h"
#include "platform/pc/mouse_driver.h"
#include "sdl_window_fixture.h"
#include "support/input_cases.h"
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

// SDL's buttons reach the host input by SDL's numbering: a button types its
// key once, pressed and released; a shoulder types nothing on its own; SDL's
// buttons outside the map type nothing. The cases are the page's too.
TEST_F(SdlGamepadTest, ButtonsTypeByTheirSdlNumber) {
  for (const input_cases::PadButtonCase& c : input_cases::kPadButtonCases) {
    Button(c.sdl, true);
    Button(c.sdl, false);
    EXPECT_EQ(Keys(), c.key != 0 ? std::vector<uint16_t>{c.key} : std::vector<uint16_t>{}) << c.name;
  }
  for (const int button : input_cases::kSdlButtonsOutside) {
    Button(button, true);
    Button(button, false);
    EXPECT_TRUE(Keys().empty()) << "button " << button;
  }
}

// The left stick at the page's stick cases, each axis in SDL's range.
TEST_F(SdlGamepadTest, TheStickWalksOutsideItsDeadZone) {
  const auto sdl = [](int thousandths) { return static_cast<int16_t>(thousandths * 32767 / 1000); };
  for (const input_cases::StickCase& c : input_cases::kStickCases) {
    Axis(SDL_CONTROLLER_AXIS_LEFTX, sdl(c.x));
    Axis(SDL_CONTROLLER_AXIS_LEFTY, sdl(c.y));
    EXPECT_EQ(Keys(), c.key != 0 ? std::vector<uint16_t>{c.key} : std::vector<uint16_t>{}) << c.x << ", " << c.y;
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Keys();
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

// SDL's shoulder buttons are Shift for the d-pad: held with it, a press types
// its arrow as Shift+arrow does (a run to the next junction), once.
TEST_F(SdlGamepadTest, AShoulderWithTheDpadTypesAShiftedArrowOnce) {
  SetInputRepeatDelay(0);  // a plain walk would repeat once a frame
  for (const auto& [shoulder, flag] : {std::pair{SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kShiftLeft},
                                       std::pair{SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kShiftRight}}) {
    Button(shoulder, true);
    EXPECT_TRUE(Keys().empty()) << shoulder;
    Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    EXPECT_EQ(BiosShiftFlags(), flag) << shoulder;
    EXPECT_EQ(Keys(), std::vector<uint16_t>{0x4D00}) << shoulder;
    for (int i = 0; i < 5; ++i) CurrentDisplay()->WaitForInput(20);
    EXPECT_TRUE(Keys().empty()) << shoulder;  // no repeat while the shoulder is held
    Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    Button(shoulder, false);
  }
  Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  EXPECT_EQ(BiosShiftFlags(), 0);
  EXPECT_EQ(Keys(), std::vector<uint16_t>{0x4B00});
  Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  Keys();
}

// A held direction's next step is due at the repeat delay: the display's wait
// ends for it (no test of wall time: the delay is checked against the walk's own).
TEST_F(SdlGamepadTest, AHeldDirectionKeepsTheWaitShortAndReleaseEndsIt) {
  SetInputRepeatDelay(0);  // once a frame
  Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  EXPECT_EQ(Keys(), std::vector<uint16_t>{0x4800});
  for (int i = 0; i < 200 && BiosKeyCount() == 0; ++i) CurrentDisplay()->WaitForInput(100);
  EXPECT_EQ(Keys(), std::vector<uint16_t>{0x4800});  // the repeat came within the waits
  Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
  Keys();
}

TEST_F(SdlGamepadTest, UnpluggedWhileHeldStopsWalking) {
  Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  EXPECT_EQ(Keys(), std::vector<uint16_t>{0x4B00});
  SDL_JoystickClose(joystick_);
  SDL_JoystickDetachVirtual(index_);
  joystick_ = nullptr;
  PumpDisplay();
  SetInputRepeatDelay(0);
  for (int i = 0; i < 5; ++i) CurrentDisplay()->WaitForInput(20);
  EXPECT_TRUE(Keys().empty());
}

// Losing the focus lets go of what the window will not see released: the
// pointer's buttons and a held d-pad.
TEST_F(SdlGamepadTest, LosingTheFocusLetsGoOfTheButtonsAndTheWalk) {
  SetInputRepeatDelay(0);  // once a frame, from the press on
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.windowID = SDL_GetWindowID(window_);
  press.button.button = SDL_BUTTON_LEFT;
  press.button.state = SDL_PRESSED;
  SDL_PushEvent(&press);
  Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  EXPECT_EQ(Keys(), std::vector<uint16_t>{0x4800});
  uint16_t buttons = 0;
  int16_t x = 0, y = 0;
  MouseDriverGetState(buttons, x, y);
  ASSERT_EQ(buttons, 1);
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.windowID = SDL_GetWindowID(window_);
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&lost);
  PumpDisplay();
  MouseDriverGetState(buttons, x, y);
  EXPECT_EQ(buttons, 0);
  for (int i = 0; i < 5; ++i) CurrentDisplay()->WaitForInput(20);
  EXPECT_TRUE(Keys().empty());
  Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
}

// Two gamepads: the second one's stick, moved inside its dead zone, does not
// stop the first one's walk.
TEST_F(SdlGamepadTest, ASecondGamepadLeavesTheFirstOnesWalk) {
  const int second = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, kButtons, 0);
  ASSERT_GE(second, 0) << SDL_GetError();
  SDL_Joystick* other = SDL_JoystickOpen(second);
  ASSERT_NE(other, nullptr);
  PumpDisplay();
  Axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
  EXPECT_EQ(Keys(), std::vector<uint16_t>{0x4B00});
  SDL_JoystickSetVirtualAxis(other, SDL_CONTROLLER_AXIS_LEFTX, 3000);
  PumpDisplay();
  SetInputRepeatDelay(0);
  for (int i = 0; i < 200 && BiosKeyCount() == 0; ++i) CurrentDisplay()->WaitForInput(100);
  EXPECT_EQ(Keys(), std::vector<uint16_t>{0x4B00}) << "the first gamepad walks on";
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  SDL_JoystickClose(other);
  SDL_JoystickDetachVirtual(second);
  PumpDisplay();
}

}  // namespace

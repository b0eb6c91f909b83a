// The host input layer: what a player's keys, text, pointer, gamepads and
// touches become, whichever display brought them.
#include "platform/displays/host_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "platform/display.h"
#include "platform/pc/bios_keyboard.h"
#include "platform/pc/mouse_driver.h"
#include "support/headless_fixture.h"
#include "support/input_cases.h"

namespace {

constexpr uint16_t kUp = 0x4800, kDown = 0x5000, kLeft = 0x4B00, kRight = 0x4D00;
using Typed = std::vector<uint16_t>;

class HostInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPlatform();
    SetInputRepeatDelay(100);
  }
  void TearDown() override { ResetPlatform(); }
  std::vector<uint16_t> Keys() {
    std::vector<uint16_t> keys;
    while (BiosKeyCount() > 0) keys.push_back(BiosReadKey());
    return keys;
  }
  // The d-pad's row of the map.
  static const PadButton* Pad(uint16_t key) {
    for (const PadButton& b : kPadButtons)
      if (b.key == key && b.walks) return &b;
    return nullptr;
  }
  // Ends the turn at now and gives what it typed.
  std::vector<uint16_t> Turn(uint64_t now) {
    input_.EndOfTurn(now);
    return Keys();
  }
  void Press(int pad, uint16_t key, bool down, uint64_t now) { input_.PadButtonChange(pad, Pad(key), down, now); }

  HostInput input_;
};



// The one table of what a player gets from a gamepad (the window's and the
// page's tests take it too): each button by SDL's number and the browser's
// standard index, the BIOS key it types once at its press, whether it walks;
// buttons outside the map type nothing.
TEST_F(HostInputTest, EachGamepadButtonTypesItsKey) {
  uint64_t now = 1000;
  for (const input_cases::PadButtonCase& c : input_cases::kPadButtonCases) {
    const PadButton* sdl = PadButtonForSdl(c.sdl);
    const PadButton* web = PadButtonForWeb(c.web);
    ASSERT_NE(sdl, nullptr) << c.name;
    EXPECT_EQ(sdl, web) << c.name;
    EXPECT_STREQ(sdl->name, c.name);
    EXPECT_EQ(sdl->walks, c.walks) << c.name;
    EXPECT_EQ(sdl->shift, c.shift) << c.name;
    for (const PadButton* row : {sdl, web}) {
      input_.PadButtonChange(0, row, true, now);
      input_.PadButtonChange(0, row, false, now);
      EXPECT_EQ(Turn(now), c.key != 0 ? Typed{c.key} : Typed{}) << c.name;
      now += 1000;
    }
  }
  // The table's SDL numbers by SDL's names.
  const SDL_GameControllerButton names[] = {
      SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,
      SDL_CONTROLLER_BUTTON_X,          SDL_CONTROLLER_BUTTON_Y,
      SDL_CONTROLLER_BUTTON_START,      SDL_CONTROLLER_BUTTON_BACK,
      SDL_CONTROLLER_BUTTON_DPAD_UP,    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
      SDL_CONTROLLER_BUTTON_DPAD_LEFT,  SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
      SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER};
  static_assert(std::size(names) == std::size(input_cases::kPadButtonCases));
  for (size_t i = 0; i < std::size(names); ++i)
    EXPECT_EQ(input_cases::kPadButtonCases[i].sdl, names[i]) << input_cases::kPadButtonCases[i].name;
  for (const int other : input_cases::kSdlButtonsOutside) EXPECT_EQ(PadButtonForSdl(other), nullptr) << other;
  for (const int other : input_cases::kWebButtonsOutside) EXPECT_EQ(PadButtonForWeb(other), nullptr) << other;
  for (const SDL_GameControllerButton other :
       {SDL_CONTROLLER_BUTTON_GUIDE, SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_BUTTON_RIGHTSTICK,
        SDL_CONTROLLER_BUTTON_INVALID}) {
    EXPECT_EQ(PadButtonForSdl(other), nullptr) << other;
  }
  EXPECT_EQ(PadButtonForWeb(16), nullptr);  // the browser's home button
  EXPECT_EQ(PadButtonForWeb(6), nullptr);   // a trigger
  EXPECT_EQ(PadButtonForWeb(-1), nullptr);
  input_.PadButtonChange(0, nullptr, true, now);
  EXPECT_EQ(Turn(now), Typed{});
}

// A shoulder button held on any gamepad makes the walking keys Shift ones (a
// run to the next junction) and stops their repeat: each press runs once.
// Let go, the walk goes on at the repeat delay with the keyboard's flags.
TEST_F(HostInputTest, AShoulderHeldMakesEachDpadPressARun) {
  const PadButton* lb = PadButtonForSdl(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
  const PadButton* rb = PadButtonForSdl(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  ASSERT_NE(lb, nullptr);
  ASSERT_NE(rb, nullptr);
  input_.PadButtonChange(0, lb, true, 0);
  EXPECT_EQ(Turn(0), Typed{});
  Press(0, kRight, true, 10);
  EXPECT_EQ(BiosShiftFlags(), kShiftLeft);
  EXPECT_EQ(Turn(10), Typed{kRight});
  EXPECT_EQ(input_.ToNextStep(10), -1);  // held, but no repeat: the run walks on its own
  EXPECT_EQ(Turn(500), Typed{});
  Press(0, kRight, false, 510);
  Press(0, kDown, true, 520);
  EXPECT_EQ(Turn(520), Typed{kDown});
  EXPECT_EQ(BiosShiftFlags(), kShiftLeft);
  input_.PadButtonChange(0, lb, false, 530);  // d-pad still held: it walks again, a delay on
  EXPECT_EQ(input_.ToNextStep(530), 100);
  EXPECT_EQ(Turn(600), Typed{});
  EXPECT_EQ(Turn(630), Typed{kDown});
  EXPECT_EQ(BiosShiftFlags(), 0);
  // Another gamepad's right shoulder, and the stick: the same, with the right Shift.
  Press(0, kDown, false, 640);
  input_.PadButtonChange(1, rb, true, 650);
  input_.PadStick(0, -1.0, 0, 660);
  EXPECT_EQ(BiosShiftFlags(), kShiftRight);
  EXPECT_EQ(Turn(660), Typed{kLeft});
  EXPECT_EQ(Turn(900), Typed{});
  // A key from the keyboard keeps its own flags; the pad's next run adds its Shift to them.
  input_.Key(HostKey{4, 'a', false, true, false});  // Ctrl+A
  EXPECT_EQ(BiosShiftFlags(), kShiftCtrl);
  Keys();
  input_.PadStick(0, 0, 1.0, 910);
  EXPECT_EQ(BiosShiftFlags(), kShiftCtrl | kShiftRight);
  EXPECT_EQ(Turn(910), Typed{kDown});
  // The shoulder's gamepad unplugged: the other's walk repeats, without Shift.
  input_.PadGone(1, 920);
  EXPECT_EQ(Turn(1020), Typed{kDown});
  EXPECT_EQ(BiosShiftFlags(), kShiftCtrl);
  // Focus lost with a shoulder held: nothing of it stays.
  input_.PadButtonChange(0, lb, true, 1030);
  input_.FocusLost(1040);
  input_.PadStick(0, 1.0, 0, 1050);
  EXPECT_EQ(Turn(1050), Typed{kRight});
  EXPECT_EQ(BiosShiftFlags(), kShiftCtrl);
  EXPECT_EQ(Turn(1150), Typed{kRight});
}

// On one gamepad the d-pad comes before the stick, its last direction pressed
// first; letting it go gives the walk back to what is still held.
TEST_F(HostInputTest, TheDpadComesBeforeTheStick) {
  input_.PadStick(0, -0.9, 0.2, 0);
  EXPECT_EQ(Turn(0), Typed{kLeft});
  Press(0, kUp, true, 10);
  EXPECT_EQ(Turn(10), Typed{kUp});
  Press(0, kDown, true, 20);
  EXPECT_EQ(Turn(20), Typed{kDown});
  Press(0, kDown, false, 30);
  EXPECT_EQ(Turn(30), Typed{kUp});
  input_.PadStick(0, 0.1, -0.3, 40);  // the stick centred under the d-pad: nothing changes
  EXPECT_EQ(Turn(40), Typed{});
  EXPECT_EQ(Turn(130), Typed{kUp});  // the repeat
  Press(0, kUp, false, 140);
  EXPECT_EQ(Turn(140), Typed{});
  EXPECT_EQ(input_.ToNextStep(140), -1);
  input_.PadStick(0, 0.6, 0.1, 150);
  EXPECT_EQ(Turn(150), Typed{kRight});
}

// Of several gamepads the one that took a direction last walks, alone; the
// others' directions stand behind it, and a stick centred on one gamepad
// stops no other.
TEST_F(HostInputTest, OfSeveralGamepadsTheLatestWalksAlone) {
  input_.PadStick(3, 1.0, 0, 0);
  EXPECT_EQ(Turn(0), Typed{kRight});
  Press(7, kUp, true, 50);
  EXPECT_EQ(Turn(50), Typed{kUp});
  input_.PadStick(9, 0, 0, 60);  // a third gamepad's idle stick
  EXPECT_EQ(Turn(100), Typed{});
  EXPECT_EQ(Turn(150), Typed{kUp});  // one walk at the repeat delay, not two
  EXPECT_EQ(Turn(200), Typed{});
  Press(7, kUp, false, 210);
  EXPECT_EQ(Turn(210), Typed{kRight});  // the first gamepad's, still held
  EXPECT_EQ(Turn(310), Typed{kRight});
  input_.PadGone(3, 320);  // unplugged while held
  EXPECT_EQ(Turn(1000), Typed{});
  EXPECT_EQ(input_.ToNextStep(1000), -1);
}

// A held direction steps at the repeat delay the settings push, never queues
// steps in the buffer, and a delay of 0 steps once a frame, never a spin.
TEST_F(HostInputTest, AHeldDirectionStepsAtTheRepeatDelay) {
  SetInputRepeatDelay(120);
  BiosStoreKey(0x1C0D);  // the buffer busy: the first step goes in anyway
  Press(0, kRight, true, 1000);
  EXPECT_EQ(Turn(1000), (Typed{0x1C0D, kRight}));
  EXPECT_EQ(input_.ToNextStep(1050), 70);
  EXPECT_EQ(Turn(1119), Typed{});
  BiosStoreKey(0x1C0D);
  input_.EndOfTurn(1120);  // a repeat while a key waits: skipped
  EXPECT_EQ(Keys(), Typed{0x1C0D});
  EXPECT_EQ(Turn(1240), Typed{kRight});
  Press(0, kRight, false, 1250);
  SetInputRepeatDelay(0);
  input_.TouchWalk(HostInput::Direction(2), 3000);
  EXPECT_EQ(Turn(3000), Typed{kLeft});
  EXPECT_GT(input_.ToNextStep(3000), 0);
  input_.TouchWalk(nullptr, 3100);
  EXPECT_EQ(Turn(3100), Typed{});
}

// A swipe's travel types its arrows at once, as many as the buffer takes; a
// touch walk is one more hand among the gamepads.
TEST_F(HostInputTest, TouchStepsAndTheTouchWalk) {
  EXPECT_EQ(HostInput::Direction(0)->key, kUp);
  EXPECT_EQ(HostInput::Direction(3)->key, kRight);
  EXPECT_EQ(HostInput::Direction(4), nullptr);
  EXPECT_EQ(HostInput::Direction(-1), nullptr);
  input_.TouchSteps(HostInput::Direction(1), 3);
  EXPECT_EQ(Keys(), (Typed{kDown, kDown, kDown}));
  input_.TouchSteps(HostInput::Direction(1), 40);
  EXPECT_EQ(BiosKeyCount(), kKeyBufferSize);
  BiosClearKeys();
  input_.TouchSteps(nullptr, 3);
  EXPECT_EQ(Keys(), Typed{});
  Press(0, kUp, true, 0);
  EXPECT_EQ(Turn(0), Typed{kUp});
  input_.TouchWalk(HostInput::Direction(3), 10);
  EXPECT_EQ(Turn(10), Typed{kRight});
  input_.TouchWalk(nullptr, 20);
  EXPECT_EQ(Turn(20), Typed{kUp});
}

// Losing the focus lets go of the pointer's buttons (one release at the last
// place), every gamepad's direction and the touch walk.
TEST_F(HostInputTest, FocusLostReleasesEverything) {
  MouseDriverSetPointerPresent(true);
  input_.Pointer(100, 80, 1);
  uint16_t buttons = 0;
  int16_t x = 0, y = 0;
  MouseDriverGetState(buttons, x, y);
  ASSERT_EQ(buttons, 1);
  Press(0, kLeft, true, 0);
  input_.PadStick(1, 0, 1, 5);
  input_.TouchWalk(HostInput::Direction(0), 10);
  EXPECT_EQ(Turn(10), (Typed{kLeft, kDown, kUp}));
  input_.FocusLost(20);
  MouseDriverGetState(buttons, x, y);
  EXPECT_EQ(buttons, 0);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 80);
  EXPECT_EQ(Turn(1000), Typed{});
  EXPECT_EQ(input_.ToNextStep(1000), -1);
  // Released outside and pressed again on coming back: it walks afresh.
  Press(0, kLeft, true, 1100);
  EXPECT_EQ(Turn(1100), Typed{kLeft});
}

HostKey Host(int usage, uint32_t text, bool shift = false, bool ctrl = false, bool alt = false) {
  return HostKey{usage, text, shift, ctrl, alt};
}

// A key whose text follows it: the text brings the character, the key its scan
// code when they agree; a key that went in as it was drops its text; a text
// with no key (an input method) types its characters.
TEST_F(HostInputTest, AKeyAndTheTextThatFollowsIt) {
  struct Case {
    const char* what;
    HostKey key;
    const char* text;  // nullptr: no text comes
    Typed typed;
  };
  const Case cases[] = {
      {"a letter", Host(4, 'a'), "a", {0x1E61}},
      {"Shift: the text's capital", Host(4, 'a', true), "A", {0x1E41}},
      {"é on a French layout's 2", Host(31, U'é'), "é", {0x0382}},
      {"a dead key's accent on the next letter", Host(47, '^'), "ê", {0x1288}},
      {"Ctrl+A, its text dropped", Host(4, 'a', false, true), "a", {0x1E01}},
      {"Alt+X, its text dropped", Host(27, 'x', false, false, true), "x", {0x2D00}},
      {"Enter, its text dropped", Host(40, 0), "\r", {0x1C0D}},
      {"a character key without text", Host(4, 'a'), nullptr, {}},
      {"a key the BIOS has no code for", Host(103, 0), "z", {0x2C7A}},
  };
  for (const Case& c : cases) {
    input_.KeyBeforeText(c.key);
    if (c.text != nullptr) input_.Text(c.text);
    EXPECT_EQ(Turn(0), c.typed) << c.what;
  }
  input_.Text("üß");  // no key before it
  EXPECT_EQ(Keys(), (Typed{0x1681, 0x1FE1})) << "text alone";
  input_.KeyBeforeText(Host(4, 'a'));
  input_.EndOfTurn(0);  // its text did not come this turn
  input_.Text("a");
  EXPECT_EQ(Keys(), Typed{0x1E61}) << "the text of a later turn";
  input_.KeyTaken();  // Alt+Enter was the display's
  input_.Text("x");
  EXPECT_EQ(Turn(0), Typed{}) << "the display's key";
}

// A key that brings its text with it (the page): typed at once, and a
// character the PC keyboard lacks still types its character.
TEST_F(HostInputTest, AKeyWithItsText) {
  input_.Key(Host(4, 'q'));
  input_.Key(Host(52, U'ù'));
  input_.Key(Host(135, '\\'));              // a key outside the PC's table
  input_.Key(Host(135, '\\', false, true));  // with Ctrl: nothing
  input_.Key(Host(135, U'€'));              // not in the code page: nothing
  input_.BiosKey(0x3B00);
  EXPECT_EQ(Keys(), (Typed{0x1071, 0x2897, 0x2B5C, 0x3B00}));
}

// Malformed UTF-8 types nothing of its own and costs the characters around it
// nothing.
TEST_F(HostInputTest, TextTakesOnlyWellFormedUtf8) {
  input_.Text("a\xC3(\xC0\xAF\xED\xA0\x80" "b\xF4\x90\x80\x80\xE9");
  EXPECT_EQ(Keys(), (Typed{0x1E61, 0x0A28, 0x3062}));
}

}  // namespace

namespace {

// Each key leaves the BIOS shift flags as its modifiers were, the page's keys and
// the window's alike, and the next key without them clears them.
TEST_F(HostInputTest, EachKeySetsTheShiftFlags) {
  constexpr int kRightArrow = 79;  // USB usage of the right arrow
  struct Case {
    const char* what;
    HostKey key;
    bool before_text;
    uint8_t flags;
    uint16_t typed;
  };
  const Case cases[] = {
      {"Shift+Right in the window", Host(kRightArrow, 0, true), true, kShiftLeft, kRight},
      {"Right alone", Host(kRightArrow, 0), true, 0, kRight},
      {"Shift+Right in the page", Host(kRightArrow, 0, true), false, kShiftLeft, kRight},
      {"Ctrl+Alt+Right (Alt's code)", Host(kRightArrow, 0, false, true, true), false, kShiftCtrl | kShiftAlt, 0x9D00},
      {"a plain letter", Host(4, 'a'), false, 0, 0x1E61},
  };
  for (const Case& c : cases) {
    if (c.before_text) input_.KeyBeforeText(c.key);
    else input_.Key(c.key);
    EXPECT_EQ(BiosShiftFlags(), c.flags) << c.what;
    EXPECT_EQ(Turn(0), Typed{c.typed}) << c.what;
  }
  input_.BiosKey(kRight, kShiftRight);
  EXPECT_EQ(BiosShiftFlags(), kShiftRight);
  BiosClearKeys();
  EXPECT_EQ(BiosShiftFlags(), 0);
}

}  // namespace

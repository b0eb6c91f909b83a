// The page's browser events as the program gets them: each event the
// JavaScript half queues goes through the display's pump into the host input,
// and comes out as BIOS keys, shift flags and the mouse driver's state. The
// key and gamepad cases are the window's too (support/input_cases.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "page_stand_in.h"
#include "platform/display.h"
#include "platform/displays/gamepad_map.h"
#include "platform/displays/web/web_display.h"
#include "platform/graphics/cp437.h"
#include "platform/pc/bios_keyboard.h"
#include "platform/pc/clock.h"
#include "platform/pc/mouse_driver.h"
#include "support/headless_fixture.h"
#include "support/input_cases.h"

namespace {

using namespace input_cases;
using Typed = std::vector<uint16_t>;

constexpr int kF5Usage = 62;

WebEvent Key(int usage, char32_t text, int mods) {
  WebEvent e{};
  e.kind = WebEvent::kKey;
  e.usage = usage;
  e.text = static_cast<int32_t>(text);
  e.mods = mods;
  return e;
}
WebEvent Pointer(int x, int y, int buttons) {
  WebEvent e{};
  e.kind = WebEvent::kPointer;
  e.x = x;
  e.y = y;
  e.buttons = buttons;
  return e;
}
WebEvent PadButton(int pad, int button, bool down) {
  WebEvent e{};
  e.kind = WebEvent::kPadButton;
  e.index = pad;
  e.usage = button;
  e.buttons = down ? 1 : 0;
  return e;
}
WebEvent Stick(int pad, int x, int y) {
  WebEvent e{};
  e.kind = WebEvent::kPadStick;
  e.index = pad;
  e.x = x;
  e.y = y;
  return e;
}
// 0 up, 1 down, 2 left, 3 right, -1 none.
WebEvent Walk(int direction) {
  WebEvent e{};
  e.kind = WebEvent::kWalk;
  e.index = direction;
  return e;
}
WebEvent Steps(int direction, int count) {
  WebEvent e{};
  e.kind = WebEvent::kSteps;
  e.index = direction;
  e.buttons = count;
  return e;
}
WebEvent Blur() {
  WebEvent e{};
  e.kind = WebEvent::kBlur;
  return e;
}
WebEvent Resize() {
  WebEvent e{};
  e.kind = WebEvent::kResize;
  return e;
}

// The one character of a case's UTF-8 text (0 for none).
char32_t CharacterOf(std::string_view utf8) {
  char32_t c = 0;
  size_t at = 0;
  if (!utf8.empty()) DecodeUtf8(utf8, at, c);
  return c;
}

class WebInputTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    page_stand_in::events.clear();
    page_stand_in::screenshots_offered = 0;
    SetInputRepeatDelay(100);
    page_stand_in::SetArea(1280, 960);
    WebDisplayTestPeer::UseClock(display_, ClockMilliseconds);  // the virtual clock, which the page's waits advance
    ASSERT_TRUE(display_.Open(640, 480));
    MouseDriverSetColumnRange(0, 639);
    MouseDriverSetRowRange(0, 479);
    BiosClearKeys();
  }
  void TearDown() override {
    display_.Close();
    page_stand_in::events.clear();
    HeadlessTest::TearDown();
  }
  // The events queued by the page, taken in the display's next pump.
  void Send(std::initializer_list<WebEvent> events) {
    page_stand_in::events.insert(page_stand_in::events.end(), events);
    display_.Pump();
  }
  Typed Keys() {
    Typed keys;
    while (BiosKeyCount() > 0) keys.push_back(BiosReadKey());
    return keys;
  }
  // Waits as the program does, until something is typed (a walk's next step).
  Typed Waited(int waits = 5) {
    for (int i = 0; i < waits && BiosKeyCount() == 0; ++i) display_.WaitForInput(1000);
    return Keys();
  }
  static void Mouse(uint16_t& buttons, int& x, int& y) {
    int16_t column = 0, row = 0;
    MouseDriverGetState(buttons, column, row);
    x = column;
    y = row;
  }

  WebDisplay display_;
};

TEST_F(WebInputTest, KeysTypeTheirBiosCodeWithTheirShiftFlags) {
  for (const KeyCase& c : kKeyCases) {
    const int mods = (c.shift ? 1 : 0) | (c.ctrl ? 2 : 0) | (c.alt ? 4 : 0);
    BiosSetShiftFlags(0x40);  // what no key leaves
    Send({Key(c.usage, CharacterOf(c.text), mods)});
    EXPECT_EQ(Keys(), c.key != 0 ? Typed{c.key} : Typed{}) << c.name;
    EXPECT_EQ(BiosShiftFlags(), c.flags) << c.name;
  }
  EXPECT_EQ(page_stand_in::screenshots_offered, 0);
}

// Characters typed into the page's text field come without a key position.
TEST_F(WebInputTest, TextWithoutAKeyTypesItsCharacter) {
  Send({Key(0, U'é', 0), Key(0, U'7', 0), Key(0, U'€', 0), Key(0, U'Z', 0)});
  const Typed keys = Keys();
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0] & 0xFF, 0x82);
  EXPECT_EQ(keys[1], 0x0837);
  EXPECT_EQ(keys[2], 0x2C5A);
}

// Ctrl+F5 offers the screenshot, as the window saves one, and the program
// never sees the key; with another modifier it is a key like any other.
TEST_F(WebInputTest, CtrlF5OffersTheScreenshotAndTypesNothing) {
  Send({Key(kF5Usage, 0, 2)});
  EXPECT_EQ(page_stand_in::screenshots_offered, 1);
  EXPECT_EQ(Keys(), Typed{});
  Send({Key(kF5Usage, 0, 2 | 1), Key(kF5Usage, 0, 2 | 4), Key(kF5Usage, 0, 0)});
  EXPECT_EQ(page_stand_in::screenshots_offered, 1);
  EXPECT_EQ(Keys().size(), 3u);
}

// The pointer is a device pixel of the canvas, mapped back through the scale
// the canvas was placed at, whatever the area the page gives it.
TEST_F(WebInputTest, ThePointerMapsThroughTheCanvasScale) {
  struct Case {
    int area_w, area_h;  // the area the page gives the picture
    int canvas_x, canvas_y, buttons;
    int x, y;  // the screen pixel
    uint16_t held;
  };
  for (const Case& c : {Case{1280, 960, 0, 0, 0, 0, 0, 0}, Case{1280, 960, 641, 481, 1, 320, 240, 1},
                        Case{1280, 960, 1279, 959, 2, 639, 479, 2}, Case{1280, 960, 1300, -5, 4, 639, 0, 4},
                        Case{640, 480, 123, 456, 3, 123, 456, 3}, Case{1000, 750, 500, 375, 0, 320, 240, 0},
                        Case{1000, 750, 999, 749, 1, 639, 479, 1}, Case{1000, 750, 1, 1, 8 | 1, 0, 0, 1}}) {
    SCOPED_TRACE(testing::Message() << c.area_w << " x " << c.area_h << " at " << c.canvas_x << ", " << c.canvas_y);
    page_stand_in::SetArea(c.area_w, c.area_h);
    Send({Resize(), Pointer(c.canvas_x, c.canvas_y, c.buttons)});
    uint16_t held = 0;
    int x = 0, y = 0;
    Mouse(held, x, y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(held, c.held);
  }
}

// The browser's standard mapping reaches the host input by its own numbers:
// a button types its key once, pressed and released; a shoulder types nothing
// on its own; buttons outside the map type nothing.
TEST_F(WebInputTest, PadButtonsTypeByTheirBrowserIndex) {
  for (const PadButtonCase& c : kPadButtonCases) {
    Send({PadButton(0, c.web, true)});
    Send({PadButton(0, c.web, false)});
    EXPECT_EQ(Keys(), c.key != 0 ? Typed{c.key} : Typed{}) << c.name;
  }
  for (const int button : kWebButtonsOutside) {
    Send({PadButton(0, button, true), PadButton(0, button, false)});
    EXPECT_EQ(Keys(), Typed{}) << "button " << button;
  }
  EXPECT_EQ(Waited(), Typed{}) << "nothing walks on";
}

TEST_F(WebInputTest, TheStickWalksOutsideItsDeadZone) {
  for (const StickCase& c : kStickCases) {
    Send({Stick(0, c.x, c.y)});
    EXPECT_EQ(Keys(), c.key != 0 ? Typed{c.key} : Typed{}) << c.x << ", " << c.y;
    Send({Stick(0, 0, 0)});
    EXPECT_EQ(Waited(), Typed{}) << c.x << ", " << c.y << " let go";
  }
}

// Three steps right with the d-pad, one down held, its repeat through the
// program's waits, then left with the stick once the d-pad is let go.
TEST_F(WebInputTest, TheDpadAndTheStickWalk) {
  for (int i = 0; i < 3; ++i) Send({PadButton(0, 15, true), PadButton(0, 15, false)});
  Send({PadButton(0, 13, true)});
  EXPECT_EQ(Keys(), (Typed{kRight, kRight, kRight, kDown}));
  EXPECT_EQ(Waited(), Typed{kDown});
  EXPECT_EQ(Waited(), Typed{kDown});
  Send({Stick(0, -900, 0)});
  EXPECT_EQ(Waited(), Typed{kDown}) << "the d-pad comes before the stick";
  Send({PadButton(0, 13, false)});
  EXPECT_EQ(Waited(), Typed{kLeft});
  Send({Stick(0, 0, 0)});
  EXPECT_EQ(Waited(), Typed{});
}

// The program's wait ends when a held direction's next step is due, and the
// page is told it is no rest; let go, the wait lasts what was asked.
TEST_F(WebInputTest, AHeldDirectionKeepsTheWaitShortAndReleaseEndsIt) {
  for (const WebEvent& press : {PadButton(0, 12, true), Stick(0, 0, -1000), Walk(0)}) {
    Send({press});
    EXPECT_EQ(Keys(), Typed{kUp});
    const uint64_t before = ClockMilliseconds();
    display_.WaitForInput(5000);
    EXPECT_EQ(ClockMilliseconds() - before, 100u) << "the repeat delay";
    EXPECT_EQ(page_stand_in::last_rest, 0);
    EXPECT_EQ(Keys(), Typed{kUp});
    Send({PadButton(0, 12, false), Stick(0, 0, 0), Walk(-1)});
    const uint64_t released = ClockMilliseconds();
    display_.WaitForInput(5000);
    EXPECT_EQ(ClockMilliseconds() - released, 5000u);
    EXPECT_EQ(page_stand_in::last_rest, 5000);
    EXPECT_EQ(Keys(), Typed{});
  }
}

// A shoulder held makes the d-pad's arrow a Shift one (a run to the next
// junction), typed once however long it is held.
TEST_F(WebInputTest, AShoulderWithTheDpadTypesAShiftedArrowOnce) {
  for (const PadButtonCase& shoulder : kPadButtonCases) {
    if (shoulder.shift == 0) continue;
    Send({PadButton(0, shoulder.web, true)});
    EXPECT_EQ(Keys(), Typed{}) << shoulder.name;
    Send({PadButton(0, 15, true)});
    EXPECT_EQ(BiosShiftFlags(), shoulder.shift) << shoulder.name;
    EXPECT_EQ(Keys(), Typed{kRight}) << shoulder.name;
    EXPECT_EQ(Waited(), Typed{}) << shoulder.name << ": no repeat while the shoulder is held";
    Send({PadButton(0, 15, false), PadButton(0, shoulder.web, false)});
  }
  Send({PadButton(0, 14, true)});
  EXPECT_EQ(BiosShiftFlags(), 0);
  EXPECT_EQ(Keys(), Typed{kLeft});
  Send({PadButton(0, 14, false)});
}

// Two gamepads: the second one's stick inside its dead zone leaves the first
// one's walk; the second one's d-pad takes the walk over, alone.
TEST_F(WebInputTest, OfTwoGamepadsTheLatestWalksAlone) {
  Send({Stick(0, -900, 0)});
  EXPECT_EQ(Keys(), Typed{kLeft});
  Send({Stick(1, 300, 0)});
  EXPECT_EQ(Waited(), Typed{kLeft}) << "the first gamepad walks on";
  Send({PadButton(1, 12, true)});
  EXPECT_EQ(Keys(), Typed{kUp});
  EXPECT_EQ(Waited(), Typed{kUp});
  Send({PadButton(1, 12, false)});
  EXPECT_EQ(Waited(), Typed{kLeft}) << "back to the first one, still held";
  Send({Stick(0, 0, 0)});
  EXPECT_EQ(Waited(), Typed{});
  // The same button on both: let go on the second, still held on the first.
  Send({PadButton(0, 13, true)});
  Send({PadButton(1, 13, true), PadButton(1, 13, false)});
  EXPECT_EQ(Keys(), Typed{kDown});
  EXPECT_EQ(Waited(), Typed{kDown}) << "the first gamepad still holds it";
  Send({PadButton(0, 13, false)});
  EXPECT_EQ(Waited(), Typed{});
}

// A held swipe walks like a d-pad; a swipe's travel types its arrows at once,
// as many as the keyboard takes; other directions do nothing.
TEST_F(WebInputTest, TheTouchWalkAndTheSwipeSteps) {
  struct Case {
    int direction;
    uint16_t key;
  };
  for (const Case& c : {Case{0, kUp}, Case{1, kDown}, Case{2, kLeft}, Case{3, kRight}}) {
    Send({Walk(c.direction)});
    EXPECT_EQ(Keys(), Typed{c.key}) << c.direction;
    EXPECT_EQ(Waited(), Typed{c.key}) << c.direction;
    Send({Walk(-1)});
    EXPECT_EQ(Waited(), Typed{}) << c.direction;
    Send({Steps(c.direction, 3)});
    EXPECT_EQ(Keys(), (Typed{c.key, c.key, c.key})) << c.direction;
  }
  Send({Steps(3, 40)});
  EXPECT_EQ(Keys().size(), 15u) << "as many as the keyboard buffer holds";
  for (const int other : {-1, 4, 99}) {
    Send({Walk(other), Steps(other, 2)});
    EXPECT_EQ(Keys(), Typed{}) << other;
    EXPECT_EQ(Waited(), Typed{}) << other;
  }
  Send({Steps(1, 0), Steps(1, -3)});
  EXPECT_EQ(Keys(), Typed{});
}

// The page losing the focus lets go of what it will not see released: the
// pointer's buttons, a gamepad's d-pad, a touch walk, a shoulder.
TEST_F(WebInputTest, LosingTheFocusLetsGoOfTheButtonsAndTheWalks) {
  for (const WebEvent& held : {PadButton(0, 12, true), Walk(2), Stick(3, 0, 1000)}) {
    Send({Pointer(200, 100, 1), PadButton(0, 4, true), held});
    EXPECT_EQ(Keys().size(), 1u);
    uint16_t buttons = 0;
    int x = 0, y = 0;
    Mouse(buttons, x, y);
    ASSERT_EQ(buttons, 1);
    Send({Blur()});
    Mouse(buttons, x, y);
    EXPECT_EQ(buttons, 0);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(Waited(), Typed{});
    Send({PadButton(0, 15, true)});
    EXPECT_EQ(BiosShiftFlags(), 0) << "the shoulder let go";
    EXPECT_EQ(Keys(), Typed{kRight});
    EXPECT_EQ(Waited(), Typed{kRight}) << "the walk repeats again";
    Send({Blur()});
  }
}

}  // namespace

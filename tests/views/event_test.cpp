/*
 * Tests how key and mouse input becomes Event records, and how the pointer calls reach the mouse
 * driver. Button events wait on MouseEventStack and come out latest first; movement waits in the
 * single slot LatestMove, which is taken after the stack. Taking a mouse event compares it with
 * the one taken before, so the order in which a test takes events decides which presses count as
 * double clicks. Tests that call MouseEventHandler or MouseDriverHostInput let events pile up,
 * while input scripted through Display() is polled in the order it was given.
 */
#include <gtest/gtest.h>

#include <vector>

#include "mouse_fixture.h"
#include "platform/pc/bios_keyboard.h"
#include "platform/pc/mouse_driver.h"

namespace {

// The part of an Event that the sequence tests compare; leaving out the position keeps their
// expected lists short.
struct MouseStep {
  uint8_t condition;
  uint8_t buttons;
  uint8_t is_double;
};

std::vector<MouseStep> Steps(const std::vector<Event>& events) {
  std::vector<MouseStep> steps;
  for (const Event& event : events) steps.push_back({event.Condition, event.Buttons, event.Double});
  return steps;
}

// Comparing two vectors of MouseStep needs this operator; it is found because it shares the
// namespace of the type.
bool operator==(const MouseStep& a, const MouseStep& b) {
  return a.condition == b.condition && a.buttons == b.buttons && a.is_double == b.is_double;
}

// GoogleTest calls this when a comparison fails. The casts to int matter, since a uint8_t would be
// streamed as a character.
void PrintTo(const MouseStep& step, std::ostream* out) {
  *out << "{condition " << int(step.condition) << ", buttons " << int(step.buttons) << ", double "
       << int(step.is_double) << "}";
}

}  // namespace

TEST(EventRecord, ClearAndPutCommand) {
  Event event;
  event.Kind = evKey;
  event.KeyCode = kbEnter;
  // The command replaces the key in the same record and marks it handled, which is how a view
  // answers an event in place.
  PutCommand(event, cmdOk);
  EXPECT_EQ(event.Handled, 1);
  EXPECT_EQ(event.Kind, evCommand);
  EXPECT_EQ(event.Command, cmdOk);
  // Clearing removes the kind but leaves the event marked as handled, so nobody further along
  // takes it for a fresh one.
  ClearEvent(event);
  EXPECT_EQ(event.Handled, 1);
  EXPECT_EQ(event.Kind, evNothing);
}

TEST(AltKeyCodeTable, LettersDigitsAndOthers) {
  const struct {
    uint8_t character;
    uint16_t code;
  } cases[] = {
      {'k', 0x2500}, {'K', 0x2500}, {'q', 0x1000}, {'p', 0x1900}, {'a', 0x1E00}, {'l', 0x2600},
      {'z', 0x2C00}, {'m', 0x3200}, {'1', 0x7800}, {'0', 0x8100}, {'-', 0x8200}, {'=', 0x8300},
      {'[', 0},      {']', 0},      {0, 0},        {' ', 0},      {0x82, 0},     {0xF0, 0x0102},
  };
  // Letters and digits carry the scan code in the high byte and zero in the low one, the same for
  // 'k' and 'K'. Characters without an Alt code give 0.
  for (const auto& c : cases) EXPECT_EQ(AltKeyCode(c.character), c.code) << int(c.character);
}

TEST(PointInRectEdges, RightAndBottomExcluded) {
  const struct {
    int x, y;
    bool inside;
  } cases[] = {
      {10, 20, true}, {29, 39, true}, {30, 25, false}, {15, 40, false}, {9, 25, false}, {15, 19, false},
  };
  // The rectangle runs from (10, 20) up to but not including (30, 40): x = 29 is inside and x = 30
  // is not.
  for (const auto& c : cases) EXPECT_EQ(PointInRect(c.x, c.y, 10, 20, 30, 40), c.inside) << c.x << "," << c.y;
  // With equal edges the rectangle is empty and does not even contain its own corner.
  EXPECT_FALSE(PointInRect(5, 5, 5, 5, 5, 5));
}

using KeyEvents = MouseTest;

TEST_F(KeyEvents, ReadsWaitingKeyWithoutWaiting) {
  Event event;
  // A stale Handled shows that the call resets the record even when no key is waiting.
  event.Handled = 1;
  EXPECT_FALSE(GetKeyEvent(event));
  EXPECT_EQ(event.Kind, evNothing);
  EXPECT_EQ(event.KeyCode, 0);
  EXPECT_EQ(event.Handled, 0);

  ASSERT_TRUE(BiosStoreKey(kbF1));
  event.Handled = 1;
  EXPECT_TRUE(GetKeyEvent(event));
  EXPECT_EQ(event.Kind, evKey);
  EXPECT_EQ(event.KeyCode, kbF1);
  EXPECT_EQ(event.Handled, 0);
  // Reading the key also removes it from the BIOS buffer.
  EXPECT_EQ(BiosKeyCount(), 0);
}

TEST_F(KeyEvents, KeyAndClickBothWaitingComeOneAPass) {
  MouseEventHandler(mcLeftPressed, 1, 30, 40);
  ASSERT_TRUE(BiosStoreKey(kbEsc));
  Event event;
  // The keyboard is asked first although the click arrived earlier, and one pass returns one
  // event. The click must stay pending for the next pass.
  ASSERT_TRUE(Poll(event));
  EXPECT_EQ(event.Kind, evKey);
  EXPECT_EQ(event.KeyCode, kbEsc);
  EXPECT_TRUE(MouseEventPending());
  ASSERT_TRUE(Poll(event));
  EXPECT_EQ(event.Kind, evMouse);
  EXPECT_EQ(event.Condition, mcLeftPressed);
  EXPECT_EQ(event.X, 30);
  EXPECT_EQ(event.Y, 40);
  EXPECT_FALSE(Poll(event));
}

using MouseEvents = MouseTest;

TEST_F(MouseEvents, NothingPendingGivesNothing) {
  Event event;
  // As with keys, an empty answer still has to overwrite what the record held before.
  event.Handled = 1;
  EXPECT_FALSE(GetMouseEvent(event));
  EXPECT_EQ(event.Kind, evNothing);
  EXPECT_EQ(event.Handled, 0);
}

TEST_F(MouseEvents, RepeatedPressesAtOneSpotAreDoubleClicks) {
  Display().MouseMove(100, 120);
  Display().MouseDown();
  Display().MouseUp();
  Display().MouseDown();
  Display().MouseUp();
  Display().MouseDown();
  const std::vector<Event> events = PollAll();
  ASSERT_EQ(events.size(), 6u);
  for (const Event& event : events) {
    EXPECT_EQ(event.Kind, evMouse);
    EXPECT_EQ(event.Handled, 0);
    EXPECT_EQ(event.X, 100);
    EXPECT_EQ(event.Y, 120);
  }
  // The third press is a double click as well: the test is whether the event before was a release
  // of the same button at the same spot, not whether presses come in pairs.
  EXPECT_EQ(Steps(events), (std::vector<MouseStep>{
                               {mcMoved, 0, 0},
                               {mcLeftPressed, 1, 0},
                               {mcLeftReleased, 0, 0},
                               {mcLeftPressed, 1, 1},
                               {mcLeftReleased, 0, 0},
                               {mcLeftPressed, 1, 1},
                           }));
}

TEST_F(MouseEvents, DoubleClickNeedsTheSameSpot) {
  const struct {
    int16_t x, y;
    uint8_t is_double;
  } presses[] = {{10, 10, 1}, {11, 10, 0}, {10, 9, 0}};
  // Each round takes a release at (10, 10) first, because that becomes the previous event the
  // press is compared with. One pixel of difference in x or y is enough to lose the double click.
  for (const auto& press : presses) {
    Event event;
    MouseEventHandler(mcLeftReleased, 0, 10, 10);
    ASSERT_TRUE(GetMouseEvent(event));
    MouseEventHandler(mcLeftPressed, 1, press.x, press.y);
    ASSERT_TRUE(GetMouseEvent(event));
    EXPECT_EQ(event.Double, press.is_double) << press.x << "," << press.y;
  }
}

TEST_F(MouseEvents, PressAfterTheOtherButtonsReleaseIsNoDoubleClick) {
  Display().MouseMove(200, 50);
  Display().MouseDown(0);
  Display().MouseUp(0);
  Display().MouseDown(1);
  Display().MouseUp(1);
  Display().MouseDown(0);
  // The last press is at the same spot as the first, but the event just before it is the right
  // button's release, so Double stays 0.
  EXPECT_EQ(Steps(PollAll()), (std::vector<MouseStep>{
                                  {mcMoved, 0, 0},
                                  {mcLeftPressed, 1, 0},
                                  {mcLeftReleased, 0, 0},
                                  {mcRightPressed, 2, 0},
                                  {mcRightReleased, 0, 0},
                                  {mcLeftPressed, 1, 0},
                              }));
}

TEST_F(MouseEvents, ExchangedButtonsMakeTheRightButtonTheLeft) {
  Settings.MouseSwapButtons = 1;
  Display().MouseMove(10, 10);
  Display().MouseDown(1);
  Display().MouseUp(1);
  Display().MouseDown(1);
  Display().MouseDown(0);
  // With the buttons exchanged, physical button 1 reports as left with mask 1. Pressing physical
  // button 0 while it is held then reports as right, and the mask becomes 1 + 2 = 3.
  EXPECT_EQ(Steps(PollAll()), (std::vector<MouseStep>{
                                  {mcMoved, 0, 0},
                                  {mcLeftPressed, 1, 0},
                                  {mcLeftReleased, 0, 0},
                                  {mcLeftPressed, 1, 1},
                                  {mcRightPressed, 3, 0},
                              }));
}

TEST_F(MouseEvents, SeventeenButtonEventsBeforeOnePoll) {
  // Each event carries its number in x and 100 more in y, and odd numbers are presses, so that any
  // mix-up of fields between entries shows below.
  for (int16_t i = 1; i <= 17; ++i)
    MouseEventHandler(i % 2 ? mcLeftPressed : mcLeftReleased, i % 2, i, static_cast<int16_t>(100 + i));
  // The stack holds 16 entries. The seventeenth event is not dropped but goes to the movement
  // slot, although it is a button press.
  EXPECT_EQ(MouseEventStack.Count, 16);
  EXPECT_TRUE(LatestMove.Pending);
  EXPECT_EQ(LatestMove.X, 17);

  std::vector<int> order;
  while (MouseEventPending()) {
    MouseRawEvent raw{};
    TakeMouseEvent(raw);
    EXPECT_EQ(raw.Y, 100 + raw.X);
    EXPECT_EQ(raw.Condition, raw.X % 2 ? mcLeftPressed : mcLeftReleased);
    order.push_back(raw.X);
  }
  // The stack empties from the top, 16 down to 1, and the slot comes last, so the newest event,
  // 17, is the last one taken.
  const std::vector<int> expected = {16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 17};
  EXPECT_EQ(order, expected);
  // Emptying the stack brings the write position back to its start.
  EXPECT_EQ(MouseEventStack.WritePosition, 0);

  MouseRawEvent raw{7, 7, 7, 7};
  TakeMouseEvent(raw);  // nothing waiting: left as it was
  EXPECT_EQ(raw.Condition, 7);
  EXPECT_EQ(raw.X, 7);
}

TEST_F(MouseEvents, MovementKeepsOnlyTheLatest) {
  MouseEventHandler(mcMoved, 0, 1, 2);
  MouseEventHandler(mcMoved, 0, 3, 4);
  // The middle button goes to the movement slot too, so it overwrites the waiting move to (3, 4)
  // and the stack stays empty.
  MouseEventHandler(mcMiddlePressed, 4, 5, 6);
  EXPECT_EQ(MouseEventStack.Count, 0);
  Event event;
  ASSERT_TRUE(GetMouseEvent(event));
  EXPECT_EQ(event.Condition, mcMiddlePressed);
  EXPECT_EQ(event.X, 5);
  EXPECT_EQ(event.Y, 6);
  EXPECT_FALSE(GetMouseEvent(event));
}

TEST_F(MouseEvents, ButtonsAreTheStateWhenTaken) {
  Event event;
  // Sets the position and takes the resulting move, so that the next two inputs differ in the
  // buttons alone.
  MouseDriverHostInput(40, 50, 0x00);
  ASSERT_TRUE(GetMouseEvent(event));
  ASSERT_EQ(event.Condition, mcMoved);
  MouseDriverHostInput(40, 50, 0x01);  // pressed
  MouseDriverHostInput(40, 50, 0x00);  // released before the program looks
  ASSERT_TRUE(GetMouseEvent(event));
  EXPECT_EQ(event.Condition, mcLeftReleased);  // most recent first
  EXPECT_EQ(event.Buttons, 0);
  ASSERT_TRUE(GetMouseEvent(event));
  EXPECT_EQ(event.Condition, mcLeftPressed);
  // The mask is read when the event is taken, not when it happened: the press reports no button
  // because the button is already up again.
  EXPECT_EQ(event.Buttons, 0);
}

// A press whose release came with it (a tap: the latest comes out first) is no
// double click; the press of a second tap at the same spot is one, and so is a
// tap after a plain click.
TEST_F(MouseEvents, ATapIsNoDoubleClickTwoTapsAre) {
  Event event;
  // Both halves arrive without a poll in between, so they are waiting together when the program
  // looks.
  auto tap = [](int16_t x, int16_t y) {
    MouseDriverHostInput(x, y, 0x01);
    MouseDriverHostInput(x, y, 0x00);
  };
  struct Taken {
    uint8_t Condition, Double;
    bool operator==(const Taken&) const = default;
  };
  // Returns the two events in the order they are taken. It uses EXPECT_TRUE because the ASSERT
  // macros return without a value, which a lambda returning a vector cannot do.
  auto take_two = [&event] {
    std::vector<Taken> taken;
    for (int i = 0; i < 2; ++i) {
      EXPECT_TRUE(GetMouseEvent(event));
      taken.push_back({event.Condition, event.Double});
    }
    return taken;
  };
  MouseDriverHostInput(40, 50, 0x00);
  ASSERT_TRUE(GetMouseEvent(event));
  // The release comes out first, so the tap's own press follows a release at the same spot. That
  // pair must not count as a double click.
  tap(40, 50);
  EXPECT_EQ(take_two(), (std::vector<Taken>{{mcLeftReleased, 0}, {mcLeftPressed, 0}}));
  // Now an earlier click at the same spot precedes the tap, so its press is the second one and
  // gets Double = 1.
  tap(40, 50);
  EXPECT_EQ(take_two(), (std::vector<Taken>{{mcLeftReleased, 0}, {mcLeftPressed, 1}}));
  MouseDriverHostInput(60, 50, 0x00);  // elsewhere: a first click again
  ASSERT_TRUE(GetMouseEvent(event));
  tap(60, 50);
  EXPECT_EQ(take_two(), (std::vector<Taken>{{mcLeftReleased, 0}, {mcLeftPressed, 0}}));
  // Here the press is taken before the release, unlike in a tap, and the click still has to count
  // as the first of two.
  MouseDriverHostInput(60, 50, 0x01);  // a plain click, each half taken on its own
  ASSERT_TRUE(GetMouseEvent(event));
  MouseDriverHostInput(60, 50, 0x00);
  ASSERT_TRUE(GetMouseEvent(event));
  EXPECT_EQ(event.Double, 0);
  tap(60, 50);
  EXPECT_EQ(take_two(), (std::vector<Taken>{{mcLeftReleased, 0}, {mcLeftPressed, 1}}));
  EXPECT_FALSE(GetMouseEvent(event));
}

TEST_F(MouseEvents, StartSeedsTheMovementSlotWithoutAnEvent) {
  StopMouseEvents();
  // With event handling stopped, this moves the pointer without leaving an event; the next start
  // picks the position up.
  MouseDriverHostInput(321, 123, 0);
  StartMouseEvents();
  EXPECT_FALSE(MouseEventPending());
  EXPECT_EQ(LatestMove.X, 321);
  EXPECT_EQ(LatestMove.Y, 123);
  EXPECT_TRUE(MouseDriverCursor().visible);
  StopMouseEvents();
  EXPECT_FALSE(MouseDriverCursor().visible);
  MouseDriverHostInput(10, 10, 1);  // no handler any more
  EXPECT_FALSE(MouseEventPending());
  // Calling the handler directly bypasses the driver, which shows that the display's query is
  // disconnected and not merely without events.
  MouseEventHandler(mcLeftReleased, 0, 10, 10);
  EXPECT_FALSE(MouseDriverEventsPending());  // the display no longer asks the event unit
  StartMouseEvents();
  EXPECT_FALSE(MouseEventPending());  // started afresh
  // After the restart the display's query reaches the event unit again.
  MouseEventHandler(mcLeftPressed, 1, 10, 10);
  EXPECT_TRUE(MouseDriverEventsPending());
}

TEST_F(MouseEvents, PointerCallsReachTheDriver) {
  EXPECT_GT(MousePresent, 0);
  SetMouseLimits(0, 0, 99, 49);
  MouseDriverHostInput(500, 400, 0);
  // The limits are inclusive: the input (500, 400) is held at (99, 49).
  EXPECT_EQ(MouseX(), 99);
  EXPECT_EQ(MouseY(), 49);
  HideMouse();
  EXPECT_FALSE(MouseDriverCursor().visible);
  // The second hide on an already hidden pointer still counts, so it takes two shows to bring the
  // pointer back.
  HideMouse();
  ShowMouse();
  EXPECT_FALSE(MouseDriverCursor().visible);  // hides nest
  ShowMouse();
  EXPECT_TRUE(MouseDriverCursor().visible);
}

TEST_F(MouseEvents, CursorShapesGoToTheDriver) {
  const struct {
    uint8_t index;
    int hot_x, hot_y;
  } cases[] = {{1, 1, 15}, {2, 4, 0}, {3, 7, 7}, {0, 0, 0}};
  // Shape 0 comes last so that the refused index 4 below can be seen to leave both CurrentCursor
  // and the driver's hot spot at 0.
  for (const auto& c : cases) {
    SetMouseCursor(c.index);
    EXPECT_EQ(CurrentCursor, c.index);
    const MouseCursorImage image = MouseDriverCursor();
    EXPECT_EQ(image.hot_x, c.hot_x);
    EXPECT_EQ(image.hot_y, c.hot_y);
    // The driver must receive all 32 mask words of the chosen shape, not just its hot spot.
    for (int i = 0; i < 32; ++i) EXPECT_EQ(image.masks[i], MouseCursorShapes[c.index].Masks[i]) << i;
  }
  SetMouseCursor(4);  // no such shape: nothing changes
  EXPECT_EQ(CurrentCursor, 0);
  EXPECT_EQ(MouseDriverCursor().hot_x, 0);
}

TEST_F(MouseEvents, ResetTrackingForgetsThePreviousEvent) {
  Display().Click(60, 70);
  PollAll();
  ResetMouseTracking();
  // The reset clears the condition, while the position still matches the pointer at (60, 70).
  EXPECT_EQ(LastCondition, 0);
  EXPECT_EQ(LastMouseX, 60);
  EXPECT_EQ(LastMouseY, 70);
  Display().MouseDown();
  const std::vector<Event> events = PollAll();
  ASSERT_EQ(events.size(), 1u);
  // Without the reset this press would follow a release at the same spot and count as a double
  // click.
  EXPECT_EQ(events[0].Double, 0);
}

// The display has no pointer: the driver's reset reports no buttons.
class NoMouse : public MouseTest {
 protected:
  // Calls HeadlessTest::SetUp directly instead of the one in MouseTest, because the pointer has to
  // be taken away before DetectMouse looks for it.
  void SetUp() override {
    HeadlessTest::SetUp();
    ResetSettings();
    Display().SetHasPointer(false);
    DetectMouse();
    ResetMouseTracking();
    StartMouseEvents();
  }
};

TEST_F(NoMouse, NothingButTheKeyboard) {
  EXPECT_EQ(MousePresent, 0);
  // Without a mouse these calls must do nothing, and the position and button queries answer 0.
  ShowMouse();
  SetMouseCursor(2);
  SetMouseLimits(0, 0, 10, 10);
  EXPECT_FALSE(MouseDriverCursor().visible);
  EXPECT_EQ(MouseX(), 0);
  EXPECT_EQ(MouseY(), 0);
  EXPECT_EQ(MouseButtons(), 0);

  // The click is lost altogether; the key behind it still arrives, so PollAll returns one event.
  Display().Click(100, 100);
  Display().Key(kbEnter);
  const std::vector<Event> events = PollAll();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].Kind, evKey);
  EXPECT_EQ(events[0].KeyCode, kbEnter);
}

using ScriptedInput = MouseTest;

// The pointer moves, clicks and the user types: events come in order and form.
TEST_F(ScriptedInput, MovesClicksAndKeysInOrder) {
  Display().MouseMove(50, 60);
  Display().Click(200, 150);
  Display().Type("ab");
  Display().Key(kbEnter);
  Display().MouseDown(1);
  Display().MouseUp(1);
  // Click yields three events here, a move to the spot, a press and a release, while MouseDown and
  // MouseUp stay at the last position and add no move.
  const std::vector<Event> events = PollAll();

  struct Expected {
    uint8_t kind;
    uint16_t key;
    uint8_t condition, buttons;
    int16_t x, y;
  };
  // Typed keys hold the scan code in the high byte and the character in the low one: 'a' is
  // 0x1E61. The zeros in the other kind's columns are placeholders that the loop does not compare.
  const std::vector<Expected> expected = {
      {evMouse, 0, mcMoved, 0, 50, 60},           {evMouse, 0, mcMoved, 0, 200, 150},
      {evMouse, 0, mcLeftPressed, 1, 200, 150},   {evMouse, 0, mcLeftReleased, 0, 200, 150},
      {evKey, 0x1E61, 0, 0, 0, 0},                {evKey, 0x3062, 0, 0, 0, 0},
      {evKey, kbEnter, 0, 0, 0, 0},               {evMouse, 0, mcRightPressed, 2, 200, 150},
      {evMouse, 0, mcRightReleased, 0, 200, 150},
  };
  ASSERT_EQ(events.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const Event& e = events[i];
    EXPECT_EQ(e.Handled, 0);
    EXPECT_EQ(e.Kind, expected[i].kind);
    if (e.Kind == evKey) {
      EXPECT_EQ(e.KeyCode, expected[i].key);
    } else {
      EXPECT_EQ(e.Condition, expected[i].condition);
      EXPECT_EQ(e.Buttons, expected[i].buttons);
      EXPECT_EQ(e.X, expected[i].x);
      EXPECT_EQ(e.Y, expected[i].y);
      // No press here is double: the right press at the end follows a left release.
      EXPECT_EQ(e.Double, 0);
    }
  }
}

TEST_F(NoMouse, NoDriverLoadedIsNoMouseEither) {
  StopMouseEvents();
  MouseDriverSetInstalled(false);
  DetectMouse();
  StartMouseEvents();
  EXPECT_EQ(MousePresent, 0);
  // The driver comes back, but DetectMouse is not run again, so MousePresent stays 0. A driver
  // call made by ShowMouse would now change the hide counter.
  MouseDriverSetInstalled(true);
  ShowMouse();
  EXPECT_EQ(MouseDriverHideCounter(), -1);  // no driver call was made
  Event event;
  EXPECT_FALSE(GetMouseEvent(event));
}

TEST_F(MouseEvents, TheLeftButtonHeldIsTheRightOneWhenExchanged) {
  struct Case {
    uint8_t swap;
    uint16_t buttons;  // as the driver holds them: 1 left, 2 right, 4 middle
    bool left;
  } cases[] = {{0, 0, false}, {0, 1, true}, {0, 2, false}, {0, 3, true}, {0, 4, false},
               {1, 0, false}, {1, 1, false}, {1, 2, true},  {1, 3, true}, {1, 4, false}};
  for (const Case& c : cases) {
    Settings.MouseSwapButtons = c.swap;
    // Without the exchange bit 1 decides and with it bit 2, whatever else is held: mask 3 is true
    // both ways and the middle button's 4 is false both ways.
    MouseDriverHostInput(10, 10, c.buttons);
    EXPECT_EQ(LeftButtonDown(), c.left) << int(c.swap) << " " << c.buttons;
  }
}

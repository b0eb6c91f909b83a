/*
 * Checks how a push button, and a close box beside it, store a caption, size and draw themselves,
 * and turn keys or mouse presses into a command. The fixture paints the screen grey and owns at
 * most one button, which the tests draw and then probe by pixel: the left edge at (101, 110) reads
 * 15 when raised and 8 when sunken. Input tests queue display actions first and call HandleEvent
 * afterwards, because the queued actions play out while the handler waits. The result is read from
 * the same event, which the handler rewrites to a command or to nothing.
 */
#include "windows/button.h"

#include "platform/pc/clock.h"
#include "platform/graphics/graph.h"
#include "settings/record/settings_record.h"
#include "support/mouse_taps.h"
#include "views/group.h"
#include "windows_test_support.h"

namespace {

// A button of 80 x 20 at (100, 100) on a grey screen.
class ButtonTest : public WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    PaintGrey();
  }
  void TearDown() override {
    // Null when a test made no button or handed it to a group; otherwise the button goes before
    // the base fixture is torn down.
    if (button != nullptr) button->Done(true);
    WindowsTest::TearDown();
  }
  // Remembers a single button for TearDown, so a second call in one test would lose track of the
  // first.
  Button* Make(std::string_view caption, uint16_t shortcut = 0) {
    button = new Button(100, 100, 80, 20, cmdOk, shortcut, caption, 0);
    return button;
  }
  Button* button = nullptr;
};

}  // namespace

TEST_F(ButtonTest, CaptionLosesItsTildeAndKeepsTheHotLetterPosition) {
  struct Case {
    const char* caption;
    const char* stored;
    // Counts from 1 in the stored text, with 0 for no hot letter: "O~K" gives 2, while "Fin~"
    // gives 0 because nothing follows the tilde. Only the first tilde is taken out, so "A~b~c"
    // keeps its second.
    int hot;
  } cases[] = {{"O~K", "OK", 2}, {"~Annuler", "Annuler", 1}, {"Fermer", "Fermer", 0},
               {"Fin~", "Fin", 0}, {"A~b~c", "Ab~c", 2}};
  for (const Case& c : cases) {
    Button* b = new Button(0, 0, 80, 20, cmdOk, 0, c.caption, 0);
    EXPECT_EQ(StrView(b->Caption), c.stored) << c.caption;
    EXPECT_EQ(b->HotCharPos, c.hot) << c.caption;
    b->Done(true);
  }
  Button* empty = new Button(0, 0, 8, 5, cmdOk, 0, "", 0);
  EXPECT_EQ(empty->Caption, nullptr);
  EXPECT_EQ(empty->Height, 5);  // only a caption raises the height
  empty->Done(true);
}

TEST_F(ButtonTest, LongCaptionWidensTheButtonAndRaisesItsHeight) {
  // The expected widths fit 8 pixels a character plus 4: 12 * 8 + 4 = 100 here, and 3 * 8 + 4 = 28
  // for "~Oui", whose tilde takes no room.
  Make("Douze lettre");  // 12 characters
  EXPECT_EQ(button->Width, 100);
  Button* low = new Button(0, 0, 20, 6, cmdOk, 0, "~Oui", 0);
  EXPECT_EQ(low->Width, 28);
  EXPECT_EQ(low->Height, 12);
  low->Done(true);
}

TEST_F(ButtonTest, RaisedFaceShowsCaptionAndWhiteHotLetter) {
  Make("O~K");
  button->Draw();
  Snapshot("button_raised");
  EXPECT_EQ(Pixel(101, 110), 15);  // light left edge
  EXPECT_EQ(Pixel(179, 110), 8);   // dark right edge
  // Two 8-pixel letters centred on 140 put the "O" at 132 to 139 and the "K" from 140. The white
  // counts split one pixel further left, between 138 and 139, so white at column 139 counts
  // towards the "K".
  const int mid = 140;
  // Black caption pixels in both letters, the white hot letter over the "K" only.
  EXPECT_GT(CountColor(mid - 8, 103, mid - 1, 117, 0), 0);
  EXPECT_GT(CountColor(mid, 103, mid + 7, 117, 0), 0);
  EXPECT_EQ(CountColor(mid - 8, 103, mid - 2, 117, 15), 0);
  EXPECT_GT(CountColor(mid - 1, 103, mid + 6, 117, 15), 0);
}

TEST_F(ButtonTest, PressedFaceIsSunkenWithTheCaptionOnePixelDownRight) {
  Make("O~K");
  button->Draw();
  // Both corners are included, so a row is 81 pixels wide; the loop below compares (104, 104) with
  // the raised pixel (103, 103), at index 3 * 81 + 3 = 246.
  const auto raised = Capture(100, 100, 180, 120);
  button->DrawFace(false);
  Snapshot("button_pressed");
  EXPECT_EQ(Pixel(101, 110), 8);
  EXPECT_EQ(Pixel(179, 110), 15);
  for (int y = 104; y <= 116; ++y)
    for (int x = 104; x <= 176; ++x)
      ASSERT_EQ(Pixel(x, y), raised[(y - 1 - 100) * 81 + (x - 1 - 100)]) << x << "," << y;
}

TEST_F(ButtonTest, DisabledFaceHasGreyCaptionAndNoHotLetter) {
  Make("O~K");
  button->State |= stDisabled;
  button->Draw();
  // The counted area stays inside the relief, whose edges are themselves 15 and 8 and would spoil
  // these counts.
  EXPECT_EQ(CountColor(104, 104, 176, 116, 0), 0);
  EXPECT_EQ(CountColor(104, 104, 176, 116, 15), 0);
  EXPECT_GT(CountColor(104, 104, 176, 116, 8), 0);
}

TEST_F(ButtonTest, HotKeys) {
  Group* owner = new Group(0, 0, 300, 200, 0);
  Make("O~K", kbEnter);
  Button* plain = new Button(0, 40, 80, 20, cmdNo, kbEsc, "Fermer", 0);
  owner->Insert(button);
  owner->Insert(plain);
  EXPECT_TRUE(button->IsHotKey(0x2500));    // Alt-K
  EXPECT_TRUE(button->IsHotKey(kbEnter));   // its short-cut
  EXPECT_FALSE(button->IsHotKey(0x256B));   // plain k: the owner is not active
  EXPECT_FALSE(plain->IsHotKey(kbEsc));     // no hot letter: not even its short-cut
  owner->State |= stActive;
  EXPECT_TRUE(button->IsHotKey(0x256B));
  EXPECT_TRUE(button->IsHotKey(0x254B));    // K
  EXPECT_FALSE(button->IsHotKey(0x1E61));   // a
  // The button's own active state makes Enter and Space its keys, although its short-cut is Esc
  // and it has no hot letter.
  plain->State |= stActive;
  EXPECT_TRUE(plain->IsHotKey(kbEnter));
  EXPECT_TRUE(plain->IsHotKey(kbSpace));
  button->State |= stDisabled;
  EXPECT_FALSE(button->IsHotKey(0x2500));
  // The owner disposes of its inserted views, so TearDown must not call Done on this button again.
  button = nullptr;
  owner->Done(true);
}

TEST_F(ButtonTest, KeyPressAnimatesFor200MillisecondsThenSendsTheCommand) {
  Make("O~K");
  button->Draw();
  Event event;
  event.Kind = evKey;
  event.KeyCode = 0x2500;
  uint8_t face_during = 0;
  const uint64_t before = ClockMilliseconds();
  // Queued before HandleEvent so that the pixel is sampled 100 ms in, halfway through the 200 ms
  // animation.
  Display().Wait(100);
  Display().Call([&] { face_during = Pixel(101, 110); });
  button->HandleEvent(event);
  EXPECT_EQ(face_during, 8);  // sunken while the key animation runs
  EXPECT_GE(ClockMilliseconds() - before, 200u);
  EXPECT_EQ(event.Kind, evCommand);
  EXPECT_EQ(event.Command, cmdOk);
  EXPECT_EQ(Pixel(101, 110), 15);
  EXPECT_EQ(button->State & stClicked, 0);
}

TEST_F(ButtonTest, DisabledButtonAnimatesButSendsNothing) {
  Make("O~K");
  button->Draw();
  button->State |= stDisabled | stActive;
  Event event;
  event.Kind = evKey;
  event.KeyCode = kbEnter;
  button->HandleEvent(event);
  // The key is used up without becoming a command.
  EXPECT_EQ(event.Kind, evNothing);
  EXPECT_EQ(event.Handled, 1);
}

TEST_F(ButtonTest, PressMoveOffReleaseSendsNothing) {
  Make("O~K");
  button->Draw();
  uint8_t on = 0, off = 0;
  Display().MouseMove(140, 110);
  Display().MouseDown();
  Display().MouseMove(150, 112);
  Display().Call([&] { on = Pixel(101, 110); });
  // Well outside the button, which ends at (180, 120), so the face must rise while the mouse
  // button is still down.
  Display().MouseMove(300, 300);
  Display().Call([&] { off = Pixel(101, 110); });
  Display().MouseUp();
  Event event = NextLeftPress();
  button->HandleEvent(event);
  EXPECT_EQ(on, 8);
  EXPECT_EQ(off, 15);
  EXPECT_EQ(event.Kind, evNothing);
  EXPECT_EQ(Pixel(101, 110), 15);
  // The handler has followed the mouse through to the queued release.
  EXPECT_TRUE(Display().ScriptDone());
}

TEST_F(ButtonTest, MovingBackOnBeforeReleaseSendsTheCommand) {
  Make("O~K");
  button->Draw();
  Display().MouseMove(140, 110);
  Display().MouseDown();
  Display().MouseMove(300, 300);
  Display().MouseMove(170, 105);
  Display().MouseUp();
  Event event = NextLeftPress();
  button->HandleEvent(event);
  EXPECT_EQ(event.Kind, evCommand);
  EXPECT_EQ(event.Command, cmdOk);
  EXPECT_EQ(Pixel(101, 110), 15);  // raised again
}

// Press and release that reach the driver together (a tap): the press is taken
// after its release, with no button held, and still sends the command once; the
// face is raised afterwards.
TEST_F(ButtonTest, ATapSendsTheCommand) {
  Make("O~K");
  button->Draw();
  Tap(Display(), 140, 110);
  Event event = NextLeftPress();
  EXPECT_EQ(event.Buttons, 0);
  button->HandleEvent(event);
  EXPECT_EQ(event.Kind, evCommand);
  EXPECT_EQ(event.Command, cmdOk);
  EXPECT_EQ(Pixel(101, 110), 15);
  EXPECT_TRUE(Display().ScriptDone());
}

TEST_F(ButtonTest, CloseBoxAnswersOnlyInsideAnActiveOwner) {
  Group* owner = new Group(0, 0, 300, 200, 0);
  CloseBox* box = new CloseBox(0, 0, 12, 12, cmdClose, kbAltF4, "", 0);
  EXPECT_EQ(box->Options & opFocusable, 0);
  owner->Insert(box);
  // A view that cannot take the focus does not become the group's current one when inserted.
  EXPECT_EQ(owner->Current, nullptr);
  EXPECT_FALSE(box->IsHotKey(kbAltF4));
  owner->State |= stActive;
  EXPECT_TRUE(box->IsHotKey(kbAltF4));
  // Unlike a plain button, an active close box does not take Enter or Space.
  box->State |= stActive;
  EXPECT_FALSE(box->IsHotKey(kbEnter));
  EXPECT_FALSE(box->IsHotKey(kbSpace));
  owner->Done(true);
}

TEST_F(ButtonTest, FocusMarkIsABlackRectangleOnePixelOutside) {
  Make("O~K");
  button->Activate();  // not on screen yet: nothing drawn
  EXPECT_EQ(Pixel(99, 99), 7);
  button->Deactivate();
  button->Draw();
  button->Activate();
  EXPECT_EQ(Pixel(99, 99), 0);
  EXPECT_EQ(Pixel(181, 121), 0);
  EXPECT_EQ(Pixel(140, 121), 0);
  // Differs from the grey 7 around the button, which shows that the mark is erased with the window
  // colour in force at that moment, not by restoring the old pixels.
  Settings.WindowColor = 5;
  button->Deactivate();
  EXPECT_EQ(Pixel(99, 99), 5);
  EXPECT_EQ(Pixel(181, 110), 5);
}

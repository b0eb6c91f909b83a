// Check boxes: the box and its cross, the focus frame, Space and the mouse.
#include "controls/check_box.h"

#include <functional>
#include <string>

#include "platform/graphics/graph.h"
#include "settings/record/settings_record.h"
#include "support/mouse_taps.h"
#include "value_controls_fixture.h"
#include "views/group.h"

namespace {

// Two boxes in one window, of which the first starts active. Tests drive them with keys or mouse
// input, then compare pixels, Ticked and the messages the window collected in Heard.
class CheckBoxTest : public ValueControlsTest {
 protected:
  void SetUp() override {
    ValueControlsTest::SetUp();
    box = new CheckBox(10, 10, 0);
    other = new CheckBox(10, 40, 0);
    Show({box, other});
  }
  // Samples the centre and three arms, which touches both diagonals; it does not compare the whole
  // cross.
  bool Crossed(const View* view) const {
    return At(view, 8, 8) == Settings.FieldTextColor && At(view, 5, 5) == Settings.FieldTextColor &&
           At(view, 11, 5) == Settings.FieldTextColor && At(view, 5, 11) == Settings.FieldTextColor;
  }
  // All 81 inner pixels have to be the field colour. This is not the opposite of Crossed: a
  // half-drawn cross fails both.
  bool Clear(const View* view) const {
    for (int y = 4; y <= 12; ++y)
      for (int x = 4; x <= 12; ++x)
        if (At(view, x, y) != Settings.FieldColor) return false;
    return true;
  }
  // The messages expected after count toggles of the first box. The parentheses choose the
  // constructor that makes count copies of one message.
  std::vector<HeardMessage> Toggles(int count) const { return std::vector<HeardMessage>(size_t(count), {msgCheckBoxToggled, box}); }
  CheckBox* box = nullptr;
  CheckBox* other = nullptr;
};

TEST_F(CheckBoxTest, ASunkenBoxWithACrossWhenTicked) {
  EXPECT_EQ(box->Width, 16);
  EXPECT_EQ(box->Height, 16);
  // The single byte that SetData and GetData exchange below.
  EXPECT_EQ(box->DataSize(), 1);
  EXPECT_TRUE(Clear(box));
  // Sunken: dark top-left edge, light bottom-right edge, black outline.
  EXPECT_EQ(At(box, 0, 0), 0);
  EXPECT_EQ(At(box, 1, 8), 8);
  EXPECT_EQ(At(box, 15, 8), 15);
  const uint8_t ticked = 1;
  box->SetData(&ticked);
  // Nothing is asked to draw in between: SetData itself has to bring the cross to the screen.
  EXPECT_TRUE(Crossed(box));
  // Three pixels thick along the diagonal.
  EXPECT_EQ(At(box, 7, 8), Settings.FieldTextColor);
  EXPECT_EQ(At(box, 9, 8), Settings.FieldTextColor);
  uint8_t read = 0;
  box->GetData(&read);
  EXPECT_EQ(read, 1);
  const uint8_t clear = 0;
  box->SetData(&clear);
  EXPECT_TRUE(Clear(box));
  Snapshot("check_box");
}

TEST_F(CheckBoxTest, TheFocusFrameLiesOnePixelOutside) {
  ASSERT_TRUE(box->State & stActive);
  // Colour 0 is the frame, seen in columns -1 and 17; 7 is what the same places show without the
  // focus.
  EXPECT_EQ(Pixel(box->OriginX - 1, box->OriginY + 8), 0);
  EXPECT_EQ(Pixel(box->OriginX + 17, box->OriginY + 8), 0);
  EXPECT_EQ(Pixel(other->OriginX - 1, other->OriginY + 8), 7);
  SetCurrent(window, other);
  EXPECT_EQ(Pixel(box->OriginX - 1, box->OriginY + 8), 7);
  EXPECT_EQ(Pixel(other->OriginX - 1, other->OriginY - 1), 0);
}

TEST_F(CheckBoxTest, SpaceTogglesTheActiveBoxAndLettersDoNothing) {
  Press({kbSpace});
  EXPECT_EQ(box->Ticked, 1);
  EXPECT_TRUE(Crossed(box));
  EXPECT_EQ(other->Ticked, 0);
  Press({Plain('x'), Plain('a')});
  EXPECT_EQ(box->Ticked, 1);
  Press({kbSpace});
  EXPECT_EQ(box->Ticked, 0);
  EXPECT_TRUE(Clear(box));
  // One message for each Space, none for the letters.
  EXPECT_EQ(window->Heard, Toggles(2));
}

// Each path: where the pointer goes while the left button is held, and what stays.
struct MousePath {
  const char* Name;
  std::vector<std::pair<int, int>> Moves;  // relative to the box, after the press at (8, 8)
  // The state expected after the release, starting from an unticked box.
  uint8_t Ticked;
};

// Each path presses at (8, 8), which flips the box to 1, then follows the moves and releases. A
// pointer inside shows the flipped state, one outside the old state. For "out and back", (40, 8)
// and (8, 30) are outside and give 0, then (3, 3) is inside and gives 1.
TEST_F(CheckBoxTest, TheStateWhereTheButtonGoesUpIsKept) {
  const MousePath paths[] = {
      {"released inside", {}, 1},
      {"released outside", {{40, 8}}, 0},
      {"out and back", {{40, 8}, {8, 30}, {3, 3}}, 1},
      {"out, back and out again", {{40, 8}, {10, 10}, {-5, -5}}, 0},
      {"to the edge, which is inside", {{16, 16}}, 1},
  };
  for (const MousePath& path : paths) {
    SCOPED_TRACE(path.Name);
    // Every path starts unticked. The messages are cleared after SetData, so that only those of
    // the gesture are counted.
    const uint8_t clear = 0;
    box->SetData(&clear);
    window->Heard.clear();
    Display().MouseMove(box->OriginX + 8, box->OriginY + 8);
    Display().MouseDown();
    // The check is queued behind the press and runs during Play, while the button is still down.
    Soon([this] {
      EXPECT_EQ(box->Ticked, 1);  // flips on the press
      EXPECT_TRUE(Crossed(box));
    });
    for (auto [x, y] : path.Moves) Display().MouseMove(box->OriginX + x, box->OriginY + y);
    Display().MouseUp();
    Play();
    EXPECT_EQ(box->Ticked, path.Ticked);
    EXPECT_EQ(path.Ticked ? Crossed(box) : Clear(box), true);
    EXPECT_EQ(window->Heard, Toggles(1)) << "sent even when nothing changed";
  }
}

TEST_F(CheckBoxTest, AMovedPointerShowsTheStateItWouldLeave) {
  Display().MouseMove(box->OriginX + 8, box->OriginY + 8);
  Display().MouseDown();
  Display().MouseMove(box->OriginX + 60, box->OriginY + 8);
  // Runs between the two moves, so it sees what the box shows while the pointer is outside with
  // the button held.
  Soon([this] {
    EXPECT_EQ(box->Ticked, 0);
    EXPECT_TRUE(Clear(box));
  });
  Display().MouseMove(box->OriginX + 4, box->OriginY + 4);
  Soon([this] { EXPECT_TRUE(Crossed(box)); });
  Display().MouseUp();
  Play();
  EXPECT_EQ(box->Ticked, 1);
}

TEST_F(CheckBoxTest, AClickOnAnotherBoxFocusesAndTogglesIt) {
  Display().Click(other->OriginX + 8, other->OriginY + 8);
  Play();
  // The one click both moves the focus and toggles; the box that loses the focus keeps its state
  // and sends nothing.
  EXPECT_EQ(window->Current, other);
  EXPECT_TRUE(other->State & stActive);
  EXPECT_EQ(other->Ticked, 1);
  EXPECT_EQ(box->Ticked, 0);
  EXPECT_EQ(window->Heard, (std::vector<HeardMessage>{{msgCheckBoxToggled, other}}));
}

TEST_F(CheckBoxTest, AnInactiveBoxIgnoresSpace) {
  SetCurrent(window, other);
  Event event;
  event.Kind = evKey;
  event.KeyCode = kbSpace;
  // Handed straight to the box, which is not the window's current view.
  box->HandleEvent(event);
  EXPECT_EQ(box->Ticked, 0);
  // The kind is unchanged, so the key is not used up and another view can still take it.
  EXPECT_EQ(event.Kind, evKey);
}

TEST_F(CheckBoxTest, SwappedButtonsTickWithTheRightButton) {
  Settings.MouseSwapButtons = 1;
  Display().MouseMove(box->OriginX + 8, box->OriginY + 8);
  // Button 1 is the right one and 0 the left.
  Display().MouseDown(1);
  Display().MouseUp(1);
  Play();
  EXPECT_EQ(box->Ticked, 1);
  Display().MouseMove(box->OriginX + 8, box->OriginY + 8);
  Display().MouseDown(0);
  Display().MouseUp(0);
  Play();
  EXPECT_EQ(box->Ticked, 1) << "the left button is now the other one";
}

// Press and release that reach the driver together: each tap toggles once and
// is told once.
TEST_F(CheckBoxTest, ATapTogglesOnce) {
  // The states expected after each tap, not inputs: from unticked, three taps give 1, 0, 1.
  for (uint8_t ticked : {1, 0, 1}) {
    Tap(Display(), box->OriginX + 8, box->OriginY + 8);
    Play();
    EXPECT_EQ(box->Ticked, ticked);
    EXPECT_EQ(Crossed(box), ticked == 1);
  }
  EXPECT_EQ(window->Heard, (std::vector<HeardMessage>(3, {msgCheckBoxToggled, box})));
}

}  // namespace

// Spin boxes and the colour spin box: drawing, keys, held buttons and the range.
#include "controls/spin_box.h"

#include <string>

#include "controls/color_spin.h"
#include "platform/pc/clock.h"
#include "platform/graphics/graph.h"
#include "settings/record/settings_record.h"
#include "support/mouse_taps.h"
#include "value_controls_fixture.h"
#include "views/group.h"

namespace {

class SpinBoxTest : public ValueControlsTest {
 protected:
  void SetUp() override {
    ValueControlsTest::SetUp();
    spin = new SpinBox(10, 10, 0);
    spin->SetParams(5, 0, 10, 4, 1);
    colors = new ColorSpin(10, 60, 9, 0);
    Show({spin, colors});
  }
  // The buttons' left inner edges, clear of the arrows: light when raised, dark when sunken.
  bool UpSunken() const { return At(spin, spin->Width - 12, 1) == 8; }
  bool DownSunken() const { return At(spin, spin->Width - 12, 22) == 8; }
  std::vector<HeardMessage> Changes(int count) const { return std::vector<HeardMessage>(size_t(count), {msgSpinChanged, spin}); }
  // Pointer positions relative to the spin box.
  void PressAt(int x, int y) {
    Display().MouseMove(spin->OriginX + x, spin->OriginY + y);
    Display().MouseDown();
  }
  int16_t Read(SpinBox* box) {
    int16_t value = -1;
    box->GetData(&value);
    return value;
  }
  SpinBox* spin = nullptr;
  ColorSpin* colors = nullptr;
};

TEST_F(SpinBoxTest, AFieldAndTwoArrowButtons) {
  EXPECT_EQ(spin->Width, 71);
  EXPECT_EQ(spin->Height, 26);
  EXPECT_EQ(spin->DataSize(), 2);
  // The sunken field to x = 56, the buttons at x = 58, y = 0 and y = 13.
  EXPECT_EQ(At(spin, 0, 10), 0);
  EXPECT_EQ(At(spin, 1, 10), 8);
  EXPECT_EQ(At(spin, 56, 10), 0);
  EXPECT_EQ(At(spin, 55, 10), 15);
  EXPECT_EQ(At(spin, 58, 0), 0);
  EXPECT_EQ(At(spin, 59, 5), 15);  // raised
  EXPECT_EQ(At(spin, 58, 13), 0);
  EXPECT_EQ(At(spin, 59, 18), 15);
  EXPECT_FALSE(UpSunken());
  // The digit 5 in the middle of the field.
  EXPECT_GT(CountColor(spin->OriginX + 24, spin->OriginY + 8, spin->OriginX + 32, spin->OriginY + 18,
                       uint8_t(Settings.FieldTextColor)),
            5);
  // The focus frame around the field only.
  EXPECT_EQ(Pixel(spin->OriginX - 1, spin->OriginY + 10), 0);
  EXPECT_EQ(Pixel(spin->OriginX + 57, spin->OriginY + 10), 0);
  EXPECT_EQ(Pixel(spin->OriginX + spin->Width + 1, spin->OriginY + 10), Settings.WindowColor);
  SetCurrent(window, colors);
  EXPECT_EQ(Pixel(spin->OriginX - 1, spin->OriginY + 10), 7);
  Snapshot("spin_boxes");
}

TEST_F(SpinBoxTest, TheWidthFollowsTheButtonColumn) {
  Settings.SpinButtonWidth = 16;
  auto* wide = new SpinBox(0, 0, 0);
  EXPECT_EQ(wide->Width, 75);
  wide->Done(true);
}

TEST_F(SpinBoxTest, SetParamsClampsAndSendsNothing) {
  struct Case {
    int16_t value, min, max;
    int16_t want_value, want_max;
  } cases[] = {{5, 0, 10, 5, 10}, {-3, 0, 10, 0, 10}, {30, 0, 10, 10, 10}, {7, 4, 2, 4, 4}, {-32768, -32768, 32767, -32768, 32767}};
  for (const Case& c : cases) {
    spin->SetParams(c.value, c.min, c.max, 2, 1);
    EXPECT_EQ(spin->Value, c.want_value);
    EXPECT_EQ(spin->Maximum, c.want_max);
  }
  spin->SetParams(5, 0, 10, 4, 1);
  spin->SetValue(99);
  EXPECT_EQ(spin->Value, 10);
  EXPECT_TRUE(window->Heard.empty());
}

TEST_F(SpinBoxTest, KeysStepWithinTheRange) {
  struct Case {
    int16_t start;
    uint16_t key;
    int16_t after;
  } cases[] = {
      {5, kbUp, 6},  {5, kbDown, 4}, {5, kbPgUp, 9},  {5, kbPgDn, 1},  {5, kbHome, 0}, {5, kbEnd, 10},
      {10, kbUp, 10}, {9, kbPgUp, 10}, {0, kbDown, 0}, {2, kbPgDn, 0}, {0, kbHome, 0}, {10, kbEnd, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " key " << std::hex << c.key);
    spin->SetValue(c.start);
    window->Heard.clear();
    Event event;
    event.Kind = evKey;
    event.KeyCode = c.key;
    spin->HandleEvent(event);
    EXPECT_EQ(spin->Value, c.after);
    EXPECT_EQ(event.Kind, evNothing) << "consumed, changed or not";
    EXPECT_EQ(window->Heard, Changes(c.start != c.after));
  }
}

TEST_F(SpinBoxTest, OtherKeysAndInactiveBoxesPass) {
  Event event;
  event.Kind = evKey;
  event.KeyCode = Plain('8');
  spin->HandleEvent(event);
  EXPECT_EQ(event.Kind, evKey);
  SetCurrent(window, colors);
  event.KeyCode = kbUp;
  spin->HandleEvent(event);
  EXPECT_EQ(event.Kind, evKey);
  EXPECT_EQ(spin->Value, 5);
}

TEST_F(SpinBoxTest, TheValueIsRedrawnWhenItChanges) {
  // The digits' area of the field.
  auto digits = [this] {
    std::vector<uint8_t> pixels;
    for (int y = 8; y <= 18; ++y)
      for (int x = 20; x <= 36; ++x) pixels.push_back(At(spin, x, y));
    return pixels;
  };
  const std::vector<uint8_t> five = digits();
  Press({kbUp});
  EXPECT_EQ(spin->Value, 6);
  const std::vector<uint8_t> stepped = digits();
  EXPECT_NE(stepped, five);
  // The 5 was erased before the 6 was drawn: the field is as a fresh drawing shows 6.
  spin->Draw();
  EXPECT_EQ(digits(), stepped);
  spin->SetValue(5);
  EXPECT_EQ(digits(), five);
  spin->SetValue(6);
  EXPECT_EQ(digits(), stepped);
}

TEST_F(SpinBoxTest, HoldingTheUpButtonStepsEveryRepeatUntilMax) {
  spin->SetParams(0, 0, 10, 4, 1);
  PressAt(64, 5);
  // Steps at 0, 150, 300 and 450 ms: 4 by 500 ms, each drawn sunken during its wait.
  Display().Wait(500);
  Display().Call([this] {
    EXPECT_EQ(spin->Value, 4);
    EXPECT_TRUE(UpSunken());
    EXPECT_TRUE(window->Heard.empty()) << "told once, at the end";
  });
  Display().Wait(2000);
  Display().Call([this] { EXPECT_EQ(spin->Value, 10); });
  Display().MouseUp();
  Play();
  EXPECT_EQ(spin->Value, 10);
  EXPECT_FALSE(UpSunken());
  EXPECT_EQ(window->Heard, Changes(1));
}

// The arrow is embossed: raised, a black shadow up and left and the white glyph
// in place; sunken, the two colours exchanged. Looked at on the up button's
// triangle: its tip and its middle row.
TEST_F(SpinBoxTest, ASunkenArrowExchangesItsGlyphColours) {
  struct Spot {
    int x, y;
    uint8_t raised, sunken;
  };
  const Spot spots[] = {{62, 1, 0, 15}, {63, 2, 15, 0}, {60, 5, 0, 15}, {63, 5, 15, 0}};
  for (const Spot& spot : spots) EXPECT_EQ(At(spin, spot.x, spot.y), spot.raised) << spot.x << "," << spot.y;
  PressAt(64, 5);
  Display().Wait(50);
  Display().Call([&] {
    for (const Spot& spot : spots) EXPECT_EQ(At(spin, spot.x, spot.y), spot.sunken) << spot.x << "," << spot.y;
  });
  Display().MouseUp();
  Play();
  for (const Spot& spot : spots) EXPECT_EQ(At(spin, spot.x, spot.y), spot.raised) << spot.x << "," << spot.y;
}

// Press and release that reach the driver together step once, and the button
// comes back raised.
TEST_F(SpinBoxTest, ATapStepsOnce) {
  Tap(Display(), spin->OriginX + 64, spin->OriginY + 5);
  Play();
  EXPECT_EQ(spin->Value, 6);
  EXPECT_FALSE(UpSunken());
  Tap(Display(), spin->OriginX + 64, spin->OriginY + 20);
  Tap(Display(), spin->OriginX + 64, spin->OriginY + 20);
  Play();
  EXPECT_EQ(spin->Value, 4);
  EXPECT_FALSE(DownSunken());
  EXPECT_EQ(window->Heard, Changes(3));
}

TEST_F(SpinBoxTest, TheRepeatFollowsMouseRepeat) {
  Settings.MouseRepeat = 50;
  spin->SetParams(0, 0, 100, 4, 1);
  PressAt(64, 5);
  Display().Wait(480);  // steps at 0, 50, ..., 450
  Display().Call([this] { EXPECT_EQ(spin->Value, 10); });
  Display().MouseUp();
  Play();
}

// Where a press lands in the button column, by its offset in the spin box.
TEST_F(SpinBoxTest, TheButtonColumnSplitsAtScrollBarSize) {
  struct Case {
    int x, y;
    int16_t after;
  } cases[] = {
      {64, 2, 6},   // up
      {64, 14, 6},  // on the down button's face, still above ScrollBarSize: up
      {64, 15, 4},  // down
      {64, 25, 4},
      {59, 5, 6},   // the column starts at W - S
      {71, 20, 4},  // and ends at W
      {58, 5, 5},   // left of the column: nothing
      {20, 10, 5},  // the field: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    spin->SetValue(5);
    window->Heard.clear();
    Display().Click(spin->OriginX + c.x, spin->OriginY + c.y);
    Play();
    EXPECT_EQ(spin->Value, c.after);
    EXPECT_EQ(window->Heard, Changes(c.after != 5));
  }
}

TEST_F(SpinBoxTest, LeavingTheColumnPausesAndAnywhereBelowStepsDown) {
  spin->SetParams(50, 0, 100, 10, 1);
  PressAt(64, 5);
  Display().Wait(100);
  Display().MouseMove(spin->OriginX + 20, spin->OriginY + 5);  // off the column: pause
  Display().Wait(1000);
  Display().Call([this] {
    EXPECT_EQ(spin->Value, 51);
    EXPECT_FALSE(UpSunken());
  });
  Display().MouseMove(spin->OriginX + 64, spin->OriginY + 200);  // far below, in the column
  Display().Wait(100);
  Display().Call([this] {
    EXPECT_EQ(spin->Value, 50);
    EXPECT_TRUE(DownSunken());
  });
  Display().MouseMove(spin->OriginX + 300, spin->OriginY + 300);
  Display().MouseUp();
  Play();
  EXPECT_EQ(spin->Value, 50);
  EXPECT_TRUE(window->Heard.empty()) << "back where it started";
}

TEST_F(SpinBoxTest, AHeldButtonWithoutRepeatDelayStillWaits) {
  Settings.MouseRepeat = 0;
  spin->SetParams(0, 0, 30000, 4, 1);
  const uint64_t start = ClockMilliseconds();
  PressAt(64, 5);
  Display().Wait(200);
  Display().MouseUp();
  Play();
  EXPECT_GT(spin->Value, 0);
  EXPECT_LT(spin->Value, 30000) << "each step yields to the display";
  EXPECT_GE(ClockMilliseconds() - start, 200u);
}

TEST_F(SpinBoxTest, AClickFocusesTheSpinBoxAndSteps) {
  SetCurrent(window, colors);
  Display().Click(spin->OriginX + 64, spin->OriginY + 20);
  Play();
  EXPECT_EQ(window->Current, spin);
  EXPECT_EQ(spin->Value, 4);
}

TEST_F(SpinBoxTest, GetDataGivesTheValueAndSetDataDoesNothing) {
  spin->SetValue(7);
  EXPECT_EQ(Read(spin), 7);
  const int16_t other = 2;
  spin->SetData(&other);
  EXPECT_EQ(spin->Value, 7);
}

TEST_F(SpinBoxTest, AColorSpinShowsItsColour) {
  EXPECT_EQ(colors->Minimum, 0);
  EXPECT_EQ(colors->Maximum, 15);
  EXPECT_EQ(colors->PageStep, 8);
  EXPECT_EQ(colors->ArrowStep, 1);
  EXPECT_EQ(CountColor(colors->OriginX + 4, colors->OriginY + 4, colors->OriginX + 52, colors->OriginY + 22, 9),
            49 * 19);
  EXPECT_EQ(At(colors, 3, 10), 0);   // the black frame
  EXPECT_EQ(At(colors, 53, 10), 0);
  SetCurrent(window, colors);
  Press({kbPgUp});
  EXPECT_EQ(colors->Value, 15);
  EXPECT_EQ(At(colors, 20, 12), 15);
  Press({kbPgDn});
  EXPECT_EQ(colors->Value, 7);
  EXPECT_EQ(At(colors, 20, 12), 7);
  EXPECT_EQ(Read(colors), 7);
  EXPECT_EQ(window->Heard, (std::vector<HeardMessage>{{msgSpinChanged, colors}, {msgSpinChanged, colors}}));
}

// On the 640 x 350 screen the device still has 16 colours: the same range, page
// step and swatch.
class SpinBoxEgaTest : public SpinBoxTest {
 protected:
  const char* Bgidriv() const override { return "HEADLESS;1"; }
};

TEST_F(SpinBoxEgaTest, AColourSpinOnTheSixteenColourModeOf350Lines) {
  ASSERT_EQ(GetMaxY(), 349);
  EXPECT_EQ(GetMaxColor(), 15);
  EXPECT_EQ(colors->Maximum, 15);
  EXPECT_EQ(colors->PageStep, 8);
  EXPECT_EQ(CountColor(colors->OriginX + 4, colors->OriginY + 4, colors->OriginX + 52, colors->OriginY + 22, 9),
            49 * 19);
  SetCurrent(window, colors);
  Press({kbPgUp, kbPgDn});
  EXPECT_EQ(colors->Value, 7);
  EXPECT_EQ(At(colors, 20, 12), 7);
}

}  // namespace

/*
 * Tests how a progress bar turns a value and its range into a filled length and a percentage, and
 * how it paints them. The fill lies 4 pixels inside the bar, so a bar 274 wide has 266 to fill.
 * SetRange and SetValue only store numbers until the bar has been drawn; from then on they repaint
 * it and renew PercentText, which is why the tests take care when they call Draw. In the checks 12
 * is the done part, 8 the empty part and 14 the text.
 */
#include "windows/progress_bar.h"

#include "platform/graphics/graph.h"
#include "settings/record/settings_record.h"
#include "windows_test_support.h"

namespace {

class ProgressBarTest : public WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    PaintGrey();
    bar = new ProgressBar(101, 100, 274, 20, false);
  }
  void TearDown() override {
    // The bar goes before the base class takes down what it was drawn on.
    bar->Done(true);
    WindowsTest::TearDown();
  }
  ProgressBar* bar;
};

}  // namespace

TEST_F(ProgressBarTest, HalfOf274PixelBar) {
  EXPECT_EQ(bar->OriginX, 100);  // one column left of the given x
  EXPECT_EQ(bar->Width, 274);
  // The order is value, minimum, maximum. Half of 274 - 8 = 266 is 133.
  bar->SetRange(5, 0, 10);
  EXPECT_EQ(bar->FilledLength(), 133);
  bar->Draw();
  Snapshot("progress_half");
  EXPECT_EQ(bar->PercentText, "50%");
  EXPECT_EQ(Pixel(100, 110), 0);  // outline
  EXPECT_EQ(Pixel(102, 110), 15); // raised relief (ReliefOutside)
  // Done part: columns 4..136, empty from 137, on a row clear of the text.
  EXPECT_EQ(Pixel(100 + 4, 105), 12);
  EXPECT_EQ(Pixel(100 + 136, 105), 12);
  EXPECT_EQ(Pixel(100 + 137, 105), 8);
  EXPECT_EQ(Pixel(100 + 270, 105), 8);
  EXPECT_EQ(CountColor(100 + 4, 104, 100 + 136, 104, 12), 133);
  // The percentage in the middle.
  EXPECT_GT(CountColor(100 + 125, 105, 100 + 149, 115, 14), 0);
  // Ten columns in from the left there is no text colour, so the percentage is not drawn from the
  // left edge.
  EXPECT_EQ(CountColor(100, 100, 100 + 110, 120, 14), 0);
}

TEST_F(ProgressBarTest, ValuesAreClampedIntoTheRange) {
  struct Case {
    int16_t value, minimum, maximum;
    int16_t stored, min_stored, max_stored;
    const char* text;
    int16_t length;
  } cases[] = {{20, 0, 10, 10, 0, 10, "100%", 266}, {-3, 0, 10, 0, 0, 10, "0%", 0},
               {0, 10, 5, 10, 10, 10, "0%", 2},     {1, 0, 3, 1, 0, 3, "33%", 89},
               {2, 0, 3, 2, 0, 3, "67%", 177}};
  // Drawn once, before the loop: after that each SetRange must renew PercentText by itself. In the
  // table a maximum below the minimum is raised to it, so (0, 10, 5) stores 10, 10, 10 and shows
  // "0%" with a length of 2. Lengths and percentages are rounded to the nearest: 266 / 3 = 88.67
  // gives 89, and 2 of 3 gives 177 and "67%".
  bar->Draw();
  for (const Case& c : cases) {
    bar->SetRange(c.value, c.minimum, c.maximum);
    EXPECT_EQ(bar->Value, c.stored) << c.value;
    EXPECT_EQ(bar->MinValue, c.min_stored) << c.value;
    EXPECT_EQ(bar->MaxValue, c.max_stored) << c.value;
    EXPECT_EQ(bar->PercentText, c.text) << c.value;
    EXPECT_EQ(bar->FilledLength(), c.length) << c.value;
  }
}

TEST_F(ProgressBarTest, RangeZeroBarShowsTwoPixels) {
  // The maximum 5 is raised to the minimum 10, which leaves a range of nothing to divide by; the
  // bar then has a fixed length of 2.
  bar->SetRange(0, 10, 5);
  bar->Draw();
  EXPECT_EQ(CountColor(100 + 4, 105, 100 + 270, 105, 12), 2);
  EXPECT_EQ(bar->PercentText, "0%");
}

TEST_F(ProgressBarTest, MinimumSizes) {
  ProgressBar* small = new ProgressBar(10, 10, 20, 3, false);
  EXPECT_EQ(small->Width, 34);
  EXPECT_EQ(small->Height, 10);
  small->Done(true);
  // Set before the next bar is made, because the minimum width is applied in the constructor. Only
  // the width is raised, to 50; the height of 30 is enough and stays.
  Settings.ProgressMinWidth = 50;
  ProgressBar* wider = new ProgressBar(10, 10, 20, 30, true);
  EXPECT_EQ(wider->Width, 50);
  EXPECT_EQ(wider->Height, 30);
  EXPECT_FALSE(wider->Horizontal);
  wider->Done(true);
}

TEST_F(ProgressBarTest, SettingTheValueOffScreenOnlyStoresIt) {
  // The area reaches at least 10 pixels beyond the bar on each side, so a stray repaint is seen as
  // well.
  const auto before = Capture(90, 90, 390, 130);
  bar->SetRange(3, 0, 10);
  EXPECT_EQ(Capture(90, 90, 390, 130), before);
  EXPECT_EQ(bar->Value, 3);
  bar->Draw();
  EXPECT_EQ(bar->PercentText, "30%");
  // On screen, a new value repaints the fill and the text.
  bar->SetValue(8);
  EXPECT_EQ(bar->PercentText, "80%");
  // 80% of 266 is 212.8, rounded to 213: offsets 0 to 212 are filled and 213 is the first empty
  // one.
  EXPECT_EQ(Pixel(100 + 4 + 212, 105), 12);
  EXPECT_EQ(Pixel(100 + 4 + 213, 105), 8);
}

TEST_F(ProgressBarTest, GoingBackToZeroEmptiesTheBar) {
  bar->Draw();
  bar->SetRange(7, 0, 10);
  bar->SetValue(0);
  // Unlike an empty range, which keeps two pixels, a value equal to the minimum of a real range
  // leaves nothing filled.
  EXPECT_EQ(CountColor(100 + 4, 104, 100 + 270, 105, 12), 0);
  EXPECT_EQ(bar->PercentText, "0%");
}

TEST_F(ProgressBarTest, VerticalBarFillsFromTheBottom) {
  ProgressBar* v = new ProgressBar(401, 100, 40, 108, true);
  v->SetRange(1, 0, 2);
  // The height counts here: 108 - 8 = 100 to fill, and half of it is 50.
  EXPECT_EQ(v->FilledLength(), 50);
  v->Draw();
  Snapshot("progress_vertical");
  // Done rows Height-54 .. Height-4, empty rows 4 .. Height-55.
  EXPECT_EQ(Pixel(400 + 5, 100 + 108 - 4), 12);
  EXPECT_EQ(Pixel(400 + 5, 100 + 108 - 54), 12);
  EXPECT_EQ(Pixel(400 + 5, 100 + 108 - 55), 8);
  EXPECT_EQ(Pixel(400 + 5, 100 + 4), 8);
  v->Done(true);
}

TEST_F(ProgressBarTest, FullVerticalBarLeavesTheReliefAlone) {
  ProgressBar* v = new ProgressBar(401, 100, 40, 108, true);
  v->SetRange(2, 0, 2);
  EXPECT_EQ(v->FilledLength(), 100);
  v->Draw();
  EXPECT_EQ(v->PercentText, "100%");
  // The relief's inner light edge on row 3, the done colour from row 4 down.
  EXPECT_EQ(CountColor(400 + 3, 100 + 3, 400 + 36, 100 + 3, 15), 34);
  // Columns 4 to 36, one fewer than the relief's edge above, which starts at column 3.
  EXPECT_EQ(CountColor(400 + 4, 100 + 4, 400 + 36, 100 + 4, 12), 33);
  v->Done(true);
}

// The screen's changed areas: every pixel a drawing call changes lies in them,
// neighbouring draws merge, distant ones stay apart, and most of the screen
// becomes all of it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics/graph.h"
#include "platform/pc/random.h"
#include "platform/graphics/screen.h"
#include "support/headless_fixture.h"

namespace {

// Compares the screen's pixels before and after a drawing call with the areas the screen recorded
// for it. A test takes Pixels, clears the areas, draws and then asks Uncovered.
class ScreenChangesTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // Whatever the base set-up drew must not count as a change of the test.
    TheScreen().ClearChanged();
  }
  static bool Covered(int x, int y) {
    for (const ScreenRect& r : TheScreen().ChangedRects())
      if (x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2) return true;
    return false;
  }
  // One byte per pixel, row after row without gaps, so pixel (x, y) is at y * width + x, as
  // Uncovered reads it.
  static std::vector<uint8_t> Pixels() {
    const Screen& s = TheScreen();
    return {s.Data(), s.Data() + static_cast<size_t>(s.Width()) * s.Height()};
  }
  // Counts the changed pixels outside the changed areas.
  static int Uncovered(const std::vector<uint8_t>& before) {
    const Screen& s = TheScreen();
    int missed = 0;
    for (int y = 0; y < s.Height(); ++y)
      for (int x = 0; x < s.Width(); ++x)
        if (s.Pixel(x, y) != before[static_cast<size_t>(y) * s.Width() + x] && !Covered(x, y)) ++missed;
    return missed;
  }
};

// Reaches past both edges: for a limit of 640 it gives -100 to 739.
int Coord(int limit) { return static_cast<int>(Random(limit + 200)) - 100; }

// Random primitives in random viewports, clipped or not, in every write mode.
TEST_F(ScreenChangesTest, EveryChangedPixelLiesInAChangedArea) {
  SetRandSeed(1234);
  // Bounds are inclusive, so this has room for 41 by 31 pixels, the most that the GetImage below
  // takes.
  std::vector<uint8_t> image(ImageSize(0, 0, 40, 30));
  for (int round = 0; round < 400; ++round) {
    const int x1 = Coord(640), y1 = Coord(480);
    SetViewPort(x1, y1, x1 + static_cast<int>(Random(400)), y1 + static_cast<int>(Random(300)), Random(2) == 0);
    SetColor(static_cast<int>(Random(16)));
    SetWriteMode(Random(2) == 0 ? CopyPut : XORPut);
    SetLineStyle(SolidLn, 0, static_cast<int>(Random(5)) + 1);
    const uint8_t pattern[8] = {0xAA, 0x55, 0xF0, 0x0F, 0x81, 0x42, 0x24, 0x18};
    if (Random(2) == 0) SetFillPattern(pattern, static_cast<int>(Random(16)));
    else SetFillStyle(static_cast<int>(Random(2)), static_cast<int>(Random(16)));
    SetTextStyle(DefaultFont, HorizDir, static_cast<int>(Random(3)) + 1);
    SetTextJustify(static_cast<int>(Random(3)), static_cast<int>(Random(3)));
    // True in round 0 already, so the image is filled before any PutImage uses it.
    if (round % 7 == 0) {
      const int gx = Coord(640), gy = Coord(480);
      GetImage(gx, gy, gx + static_cast<int>(Random(41)), gy + static_cast<int>(Random(31)), image.data());
    }
    // Taken after all the settings and right before the draw, so that the one primitive answers
    // for every difference.
    const std::vector<uint8_t> before = Pixels();
    TheScreen().ClearChanged();
    const int kind = static_cast<int>(Random(8));
    switch (kind) {
      case 0: PutPixel(Coord(400), Coord(300), static_cast<int>(Random(16))); break;
      case 1: Bar(Coord(400), Coord(300), Coord(400), Coord(300)); break;
      case 2: Rectangle(Coord(400), Coord(300), Coord(400), Coord(300)); break;
      case 3: Line(Coord(400), Coord(300), Coord(400), Coord(300)); break;
      case 4: OutTextXY(Coord(400), Coord(300), "Labyrinthe \x82t\xDB"); break;
      case 5: PutImage(Coord(400), Coord(300), image.data(), static_cast<int>(Random(5))); break;
      case 6: ClearViewPort(); break;
      // Kind 7, the line drawn from the current position.
      default:
        MoveTo(Coord(400), Coord(300));
        LineTo(Coord(400), Coord(300));
        break;
    }
    ASSERT_EQ(Uncovered(before), 0) << "round " << round << ", kind " << kind;
    EXPECT_LE(TheScreen().ChangedRects().size(), static_cast<size_t>(Screen::kMaxChangedRects));
  }
}

TEST_F(ScreenChangesTest, ABarIsOneAreaAndTwoDistantSquaresStayTwo) {
  SetFillStyle(SolidFill, 4);
  Bar(10, 10, 19, 19);
  ASSERT_EQ(TheScreen().ChangedRects().size(), 1u);
  const ScreenRect r = TheScreen().ChangedRects()[0];
  EXPECT_EQ(r.x1, 10);
  EXPECT_EQ(r.y1, 10);
  EXPECT_EQ(r.x2, 19);
  EXPECT_EQ(r.y2, 19);
  Bar(400, 300, 409, 309);  // the player's old and new squares, say
  EXPECT_EQ(TheScreen().ChangedRects().size(), 2u);
  // The text starts at x = 20, right beside the bar's last column 19: the areas touch without
  // overlapping and still become one.
  OutTextXY(20, 10, "abc");  // next to the first: merged into it
  EXPECT_EQ(TheScreen().ChangedRects().size(), 2u);
  TheScreen().ClearChanged();
  EXPECT_FALSE(TheScreen().Changed());
  EXPECT_TRUE(TheScreen().ChangedRects().empty());
}

TEST_F(ScreenChangesTest, ManyAreasMergeIntoFewAndMostOfTheScreenIntoAll) {
  SetFillStyle(SolidFill, 2);
  // The remainder keeps y at 459 or less, so each 4 by 4 bar ends by row 462, on the screen.
  for (int i = 0; i < 30; ++i) Bar(i * 21, (i * 37) % 460, i * 21 + 3, (i * 37) % 460 + 3);
  EXPECT_LE(TheScreen().ChangedRects().size(), static_cast<size_t>(Screen::kMaxChangedRects));
  TheScreen().ClearChanged();
  Bar(0, 0, 639, 200);
  // Rows 0 to 200 and 260 to 479 are 201 + 220 = 421 of 480. The 59 rows between were not drawn,
  // but the single area takes them in.
  Bar(0, 260, 639, 479);  // together 88 % of the screen
  ASSERT_EQ(TheScreen().ChangedRects().size(), 1u);
  EXPECT_EQ(TheScreen().ChangedRects()[0].Area(), 640 * 480);
}

}  // namespace

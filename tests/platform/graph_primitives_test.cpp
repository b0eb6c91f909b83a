// Viewports, bars, patterns, rectangles and lines on the in-memory screen.
#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics/graph.h"
#include "platform/graphics/screen.h"
#include "support/headless_fixture.h"

namespace {

// Adds nothing to the shared fixture except a suite name of its own.
class GraphTest : public HeadlessTest {};

TEST_F(GraphTest, ModesGiveTheirSizesAndTheStartState) {
  EXPECT_EQ(GetMaxX(), 639);
  EXPECT_EQ(GetMaxY(), 479);
  EXPECT_EQ(GetMaxColor(), 15);
  EXPECT_EQ(GetColor(), 15);
  ViewPortType view;
  GetViewSettings(view);
  EXPECT_EQ(view.x1, 0);
  EXPECT_EQ(view.y1, 0);
  EXPECT_EQ(view.x2, 639);
  EXPECT_EQ(view.y2, 479);
  EXPECT_TRUE(view.Clip);
  EXPECT_EQ(CountColor(0, 0, 639, 479, 0), 640 * 480);
}

TEST_F(GraphTest, ViewportCornersAreIncludedAndCoordinatesRelative) {
  // Both corners belong to the viewport: columns 100..199 and rows 50..149 make 100 x 100 pixels.
  SetViewPort(100, 50, 199, 149, true);
  SetFillStyle(SolidFill, 4);
  Bar(-10, -10, 500, 500);
  EXPECT_EQ(CountColor(0, 0, 639, 479, 4), 100 * 100);
  EXPECT_EQ(Pixel(100, 50), 4);
  EXPECT_EQ(Pixel(199, 149), 4);
  EXPECT_EQ(Pixel(99, 50), 0);
  EXPECT_EQ(Pixel(200, 149), 0);
  EXPECT_EQ(Pixel(199, 150), 0);
  // PutPixel and GetPixel count from the viewport's corner, while Pixel takes screen positions, so
  // (0, 0) here is (100, 50) there.
  PutPixel(0, 0, 9);
  EXPECT_EQ(Pixel(100, 50), 9);
  EXPECT_EQ(GetPixel(0, 0), 9);
  PutPixel(100, 0, 9);  // just right of the viewport: clipped
  EXPECT_EQ(Pixel(200, 50), 0);
}

TEST_F(GraphTest, WithoutClippingDrawingGoesBeyondTheViewportButNotTheScreen) {
  SetViewPort(100, 50, 199, 149, false);
  SetFillStyle(SolidFill, 2);
  Bar(90, 0, 120, 10);  // columns 190..220
  // 31 columns by the 11 rows 50..60: the viewport still shifts the origin when it does not clip.
  EXPECT_EQ(CountColor(0, 0, 639, 479, 2), 31 * 11);
  EXPECT_EQ(Pixel(220, 60), 2);
  SetColor(3);
  Line(-200, 0, 1000, 0);  // the whole row 50, clipped at the screen
  EXPECT_EQ(CountColor(0, 50, 639, 50, 3), 640);
}

TEST_F(GraphTest, ClearViewPortFillsTheViewportWithColourZero) {
  SetFillStyle(SolidFill, 14);
  Bar(0, 0, 639, 479);
  SetViewPort(10, 20, 29, 39, true);
  ClearViewPort();
  EXPECT_EQ(CountColor(0, 0, 639, 479, 0), 20 * 20);
  EXPECT_EQ(Pixel(10, 20), 0);
  EXPECT_EQ(Pixel(29, 39), 0);
  EXPECT_EQ(Pixel(30, 39), 14);
  EXPECT_EQ(Pixel(9, 20), 14);
}

TEST_F(GraphTest, UserPatternsAreAlignedToTheScreenWithZeroBitsInColourZero) {
  const uint8_t pattern[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};  // a diagonal
  SetFillStyle(SolidFill, 5);
  Bar(0, 0, 639, 479);
  SetFillPattern(pattern, 12);
  SetViewPort(3, 5, 100, 100, true);
  Bar(0, 0, 20, 20);  // screen 3..23 x 5..25
  // Row y & 7 of the pattern applies, with bit 0x80 >> (x & 7) for the column, both in screen
  // coordinates. The viewport's corner (3, 5) is therefore colour 0, since 3 and 5 differ; counted
  // from the viewport it would be 12. This lets neighbouring bars join without a seam.
  for (int y = 5; y <= 25; ++y)
    for (int x = 3; x <= 23; ++x) EXPECT_EQ(Pixel(x, y), (x & 7) == (y & 7) ? 12 : 0) << x << "," << y;
  EXPECT_EQ(Pixel(24, 5), 5);  // no outline
  uint8_t back[8];
  GetFillPattern(back);
  EXPECT_EQ(std::vector<uint8_t>(back, back + 8), std::vector<uint8_t>(pattern, pattern + 8));
  FillSettingsType fill;
  GetFillSettings(fill);
  EXPECT_EQ(fill.Pattern, UserFill);
  EXPECT_EQ(fill.Color, 12);
}

TEST_F(GraphTest, TheMostSignificantBitIsTheLeftmostPixel) {
  const uint8_t pattern[8] = {0xC0, 0, 0, 0, 0, 0, 0, 0};
  SetFillPattern(pattern, 1);
  Bar(8, 0, 15, 0);
  EXPECT_EQ(Pixel(8, 0), 1);
  EXPECT_EQ(Pixel(9, 0), 1);
  EXPECT_EQ(Pixel(10, 0), 0);
  SetFillStyle(SolidFill, 6);  // back to solid
  Bar(0, 2, 3, 2);
  EXPECT_EQ(CountColor(0, 2, 3, 2, 6), 4);
}

TEST_F(GraphTest, RectangleIsAOnePixelOutlineInTheCurrentColour) {
  SetColor(10);
  Rectangle(10, 10, 20, 15);
  // Two rows of 11 pixels and, between them, two sides of 4, so corners count once.
  EXPECT_EQ(CountColor(0, 0, 639, 479, 10), 2 * 11 + 2 * 4);
  EXPECT_EQ(Pixel(10, 10), 10);
  EXPECT_EQ(Pixel(20, 15), 10);
  EXPECT_EQ(Pixel(15, 12), 0);
  // A rectangle with equal corners still draws its one pixel.
  Rectangle(30, 30, 30, 30);
  EXPECT_EQ(Pixel(30, 30), 10);
}

TEST_F(GraphTest, LinesIncludeBothEnds) {
  SetColor(7);
  Line(0, 0, 9, 3);
  EXPECT_EQ(Pixel(0, 0), 7);
  EXPECT_EQ(Pixel(9, 3), 7);
  EXPECT_EQ(CountColor(0, 0, 639, 479, 7), 10);  // one pixel per column
  MoveTo(50, 50);
  LineTo(50, 60);
  LineTo(40, 60);
  // LineTo starts where the last line ended: 11 pixels down and 11 across share the corner,
  // leaving 21.
  EXPECT_EQ(CountColor(40, 50, 50, 60, 7), 21);
}

// A thick line is centred on the thin one; an even width puts the extra pixel
// below a horizontal line and right of a vertical one.
TEST_F(GraphTest, ThickLinesAreCentred) {
  struct Case {
    int thickness, above, below;
  };
  // The offsets are (thickness - 1) / 2 above and thickness / 2 below, in whole numbers: 4 gives 1
  // and 2.
  for (const Case& c : {Case{1, 0, 0}, Case{2, 0, 1}, Case{3, 1, 1}, Case{4, 1, 2}, Case{5, 2, 2}}) {
    // Starting over clears the lines of the previous thickness, which would otherwise add to the
    // counts.
    ResetPlatform();
    int driver = InstallUserDriver("HEADLESS", nullptr), mode = VGAHi;
    InitGraph(driver, mode, "");
    SetLineStyle(SolidLn, 0, c.thickness);
    SetColor(1);
    Line(100, 100, 200, 100);
    Line(300, 100, 300, 200);
    // Columns 100..200 leave out the vertical line at 300.
    EXPECT_EQ(CountColor(100, 0, 200, 479, 1), 101 * c.thickness) << c.thickness;
    EXPECT_EQ(Pixel(150, 100 - c.above), 1) << c.thickness;
    EXPECT_EQ(Pixel(150, 100 + c.below), 1) << c.thickness;
    EXPECT_EQ(Pixel(150, 100 - c.above - 1), 0) << c.thickness;
    EXPECT_EQ(Pixel(150, 100 + c.below + 1), 0) << c.thickness;
    EXPECT_EQ(Pixel(300 - c.above, 150), 1) << c.thickness;
    EXPECT_EQ(Pixel(300 + c.below, 150), 1) << c.thickness;
    EXPECT_EQ(Pixel(300 + c.below + 1, 150), 0) << c.thickness;
  }
}

TEST_F(GraphTest, ThickRectangleIsAClosedFrame) {
  SetLineStyle(SolidLn, 0, ThickWidth);
  SetColor(4);
  Rectangle(10, 10, 30, 20);
  // Outer box 9..31 x 9..21 less inner box 12..28 x 12..18.
  EXPECT_EQ(CountColor(0, 0, 639, 479, 4), 23 * 13 - 17 * 7);
  EXPECT_EQ(Pixel(9, 9), 4);
  EXPECT_EQ(Pixel(31, 21), 4);
  EXPECT_EQ(Pixel(12, 12), 0);
  SetLineStyle(SolidLn, 0, 7);  // out of range: kept at 3
  EXPECT_EQ(GraphResult(), grError);
  // Still 3 wide, so the outline reaches one pixel outside its corner.
  Rectangle(100, 100, 110, 110);
  EXPECT_EQ(Pixel(99, 99), 4);
}

TEST_F(GraphTest, XorLinesAndRectanglesUndoThemselvesButBarsCopy) {
  SetFillStyle(SolidFill, 5);
  Bar(0, 0, 99, 99);
  // In this mode a second drawing cancels the first only if each shape touches each of its pixels
  // an equal number of times in both passes.
  SetWriteMode(XORPut);
  SetColor(3);
  Rectangle(10, 10, 50, 40);
  // 5 ^ 3 is 6; a corner drawn by two sides would be back at 5.
  EXPECT_EQ(Pixel(10, 10), 5 ^ 3);  // corners once, not twice
  EXPECT_EQ(Pixel(50, 40), 5 ^ 3);
  Line(0, 0, 99, 60);
  SetLineStyle(SolidLn, 0, ThickWidth);
  Line(99, 0, 0, 99);
  Rectangle(20, 20, 70, 70);
  // An XOR bar would turn 5 into 0. None of the lines crosses this square, so copying 5 over it
  // leaves the undoing intact.
  Bar(80, 80, 85, 85);  // copy, whatever the write mode
  EXPECT_EQ(Pixel(82, 82), 5);
  // XOR gives the same result in any order, but each shape needs the thickness it was drawn with,
  // so the thick ones are repeated before the style returns to NormWidth.
  Rectangle(20, 20, 70, 70);
  Line(99, 0, 0, 99);
  SetLineStyle(SolidLn, 0, NormWidth);
  Line(0, 0, 99, 60);
  Rectangle(10, 10, 50, 40);
  EXPECT_EQ(CountColor(0, 0, 99, 99, 5), 100 * 100);
  SetWriteMode(CopyPut);
  Line(0, 0, 5, 0);
  EXPECT_EQ(Pixel(2, 0), 3);
}

TEST_F(GraphTest, DrawingMarksTheScreenChanged) {
  // Cleared first, so that the flag can only come from PutPixel.
  TheScreen().ClearChanged();
  PutPixel(1, 1, 1);
  EXPECT_TRUE(TheScreen().Changed());
}

}  // namespace

// Text in the 8 x 8 font: justification, clipping, and a picture of the font.
#include <gtest/gtest.h>

#include <string>

#include "platform/graphics/cp437.h"
#include "platform/graphics/font.h"
#include "platform/graphics/graph.h"
#include "platform/graphics/screen.h"
#include "support/headless_fixture.h"

namespace {

class TextTest : public HeadlessTest {
 protected:
  // The box around the pixels of colour c, or false when there are none.
  bool Extent(uint8_t c, int& x1, int& y1, int& x2, int& y2) const {
    x1 = y1 = 1 << 20;
    x2 = y2 = -1;
    for (int y = 0; y <= GetMaxY(); ++y)
      for (int x = 0; x <= GetMaxX(); ++x)
        if (Pixel(x, y) == c) {
          x1 = std::min(x1, x);
          y1 = std::min(y1, y);
          x2 = std::max(x2, x);
          y2 = std::max(y2, y);
        }
    return x2 >= 0;
  }
};

TEST_F(TextTest, EveryCharacterTheSystemShowsHasAGlyph) {
  std::string needed;
  for (int c = 0x21; c < 0x7F; ++c) needed += static_cast<char>(c);
  needed += "éèêëàâäçîïôöùûüÉÇáíóúñÑåÅæÆìòÿÖÜ"_cp;
  needed += "\x10\x11\x1E\x1F\x7F\xDC";
  for (char c : needed) {
    const uint8_t* glyph = kFont8x8[static_cast<uint8_t>(c)];
    int bits = 0;
    for (int row = 0; row < 8; ++row) bits |= glyph[row];
    EXPECT_NE(bits, 0) << "character " << static_cast<int>(static_cast<uint8_t>(c));
  }
  for (int row = 0; row < 8; ++row) EXPECT_EQ(kFont8x8[static_cast<uint8_t>(' ')][row], 0);
}

TEST_F(TextTest, GlyphsAreDrawnInTheCurrentColourOnlyWhereTheirBitsAreSet) {
  SetFillStyle(SolidFill, 1);
  Bar(0, 0, 20, 20);
  SetColor(14);
  OutTextXY(2, 3, "\xDC");  // lower half block: rows 4..7 of the cell
  EXPECT_EQ(CountColor(2, 7, 9, 10, 14), 32);
  EXPECT_EQ(CountColor(2, 3, 9, 6, 1), 32);  // the rest stays as it was
}

TEST_F(TextTest, JustificationPlacesTheTextAroundThePoint) {
  struct Case {
    int h, v;
    int left, top;  // of a 3-character text at (100, 50)
  };
  for (const Case& c : {Case{LeftText, TopText, 100, 50}, Case{CenterText, TopText, 88, 50},
                        Case{RightText, TopText, 76, 50}, Case{LeftText, CenterText, 100, 46},
                        Case{LeftText, BottomText, 100, 43}, Case{CenterText, CenterText, 88, 46}}) {
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
    ClearViewPort();
    SetTextJustify(c.h, c.v);
    SetColor(15);
    OutTextXY(100, 50, "\xDC\xDC\xDC");
    int x1, y1, x2, y2;
    ASSERT_TRUE(Extent(15, x1, y1, x2, y2));
    EXPECT_EQ(x1, c.left) << c.h << "/" << c.v;
    EXPECT_EQ(x2, c.left + 23) << c.h << "/" << c.v;
    EXPECT_EQ(y1, c.top + 4) << c.h << "/" << c.v;  // the block's upper edge
    EXPECT_EQ(y2, c.top + 7) << c.h << "/" << c.v;
  }
}

TEST_F(TextTest, TextIsClippedAtTheViewportPerPixel) {
  SetViewPort(50, 50, 60, 53, true);
  SetColor(15);
  OutTextXY(-4, 0, "\xDC\xDC\xDC");  // block rows 54..57 lie below the viewport
  EXPECT_EQ(CountColor(0, 0, 639, 479, 15), 0);
  int x1, y1, x2, y2;
  SetViewPort(50, 50, 60, 55, true);
  OutTextXY(-4, 0, "\xDC\xDC\xDC");
  ASSERT_TRUE(Extent(15, x1, y1, x2, y2));
  EXPECT_EQ(x1, 50);
  EXPECT_EQ(x2, 60);
  EXPECT_EQ(y1, 54);
  EXPECT_EQ(y2, 55);
  EXPECT_EQ(CountColor(0, 0, 639, 479, 15), 11 * 2);
  // Without clipping the text runs over the viewport, up to the screen's edge.
  SetViewPort(630, 0, 635, 10, false);
  OutTextXY(0, 0, "\xDC\xDC");
  EXPECT_EQ(CountColor(630, 4, 639, 7, 15), 40);
}

// Text at three times its size is the font scaled: every pixel of each of the
// 256 characters becomes a 3 x 3 block, in place, for the whole code page.
TEST_F(TextTest, TextThreeTimesItsSizeIsTheFontScaled) {
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  for (int row = 0; row < 4; ++row) {
    ClearViewPort();
    std::string line;
    for (int col = 0; col < 64; ++col) line += static_cast<char>(row * 64 + col);
    SetColor(15);
    SetTextStyle(DefaultFont, HorizDir, 1);
    OutTextXY(0, 0, line.substr(0, 26));
    OutTextXY(0, 10, line.substr(26, 26));
    OutTextXY(0, 20, line.substr(52));
    SetTextStyle(DefaultFont, HorizDir, 3);
    OutTextXY(0, 40, line.substr(0, 26));
    OutTextXY(0, 70, line.substr(26, 26));
    OutTextXY(0, 100, line.substr(52));
    int lit = 0;
    for (int band = 0; band < 3; ++band)
      for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 26 * 24; ++x) {
          const uint8_t small = Pixel(x / 3, band * 10 + y / 3);
          lit += small == 15;
          ASSERT_EQ(Pixel(x, 40 + band * 30 + y), small)
              << "row " << row << ", band " << band << " at (" << x << ", " << y << ")";
        }
    EXPECT_GT(lit, 0);
  }
  SetTextStyle(DefaultFont, HorizDir, 1);
}

}  // namespace

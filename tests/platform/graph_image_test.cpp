// ImageSize, GetImage and PutImage.
#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics/graph.h"
#include "platform/pc/random.h"
#include "platform/graphics/screen.h"
#include "support/headless_fixture.h"

namespace {

// Tests here compare snapshots of the whole screen, so a stray pixel outside the image area fails
// them as surely as a wrong one inside.
class ImageTest : public HeadlessTest {
 protected:
  // Every pixel a colour from the seeded generator.
  static void Noise() {
    // The fixed seed gives the same picture on each run, so a failure can be repeated.
    SetRandSeed(7);
    Screen& s = TheScreen();
    for (int y = 0; y < s.Height(); ++y)
      for (int x = 0; x < s.Width(); ++x) s.SetPixel(x, y, static_cast<uint8_t>(Random(16)));
  }
  // Copies the buffer, one byte per pixel, so the snapshot survives later drawing. It reads the
  // screen directly and ignores the viewport.
  static std::vector<uint8_t> Pixels() {
    const Screen& s = TheScreen();
    return {s.Data(), s.Data() + static_cast<size_t>(s.Width()) * s.Height()};
  }
};

TEST_F(ImageTest, SizeIsTheHeaderFourPlanesPerRowAndTwoSpareBytes) {
  struct Case {
    int x1, y1, x2, y2;
    unsigned size;
  };
  // Each plane's row is rounded up to whole bytes. 32 x 32 takes 4 + 32 * 4 * 4 + 2 = 518; 8
  // pixels fit one byte per plane, giving 10, and a ninth adds a byte to all four, giving 14.
  for (const Case& c : {Case{0, 0, 31, 31, 518}, Case{0, 0, 0, 0, 10}, Case{5, 5, 12, 5, 10},
                        Case{5, 5, 13, 5, 14}, Case{0, 0, 639, 0, 326}, Case{0, 0, 639, 200, 4 + 201 * 320 + 2}}) {
    EXPECT_EQ(ImageSize(c.x1, c.y1, c.x2, c.y2), c.size) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
  }
}

TEST_F(ImageTest, TheFormatHoldsSizesAndBitPlanes) {
  // Colours 1, 2, 4 and 8 each light a single plane, which makes the plane order visible; colour
  // 15 lights all four.
  PutPixel(0, 0, 1);
  PutPixel(1, 0, 2);
  PutPixel(2, 0, 4);
  PutPixel(3, 0, 8);
  PutPixel(9, 1, 15);
  std::vector<uint8_t> image(ImageSize(0, 0, 9, 1));
  GetImage(0, 0, 9, 1, image.data());
  ASSERT_EQ(image.size(), 4u + 2 * 4 * 2 + 2);
  EXPECT_EQ(image[0] | image[1] << 8, 9);  // width - 1
  EXPECT_EQ(image[2] | image[3] << 8, 1);  // height - 1
  // Row 0: planes 0..3, two bytes each.
  EXPECT_EQ(std::vector<uint8_t>(image.begin() + 4, image.begin() + 12),
            (std::vector<uint8_t>{0x80, 0, 0x40, 0, 0x20, 0, 0x10, 0}));
  // Column 9 is the second pixel of the second byte, hence 0x40 there in each plane.
  EXPECT_EQ(std::vector<uint8_t>(image.begin() + 12, image.begin() + 20),
            (std::vector<uint8_t>{0, 0x40, 0, 0x40, 0, 0x40, 0, 0x40}));
}

TEST_F(ImageTest, GetThenPutRestoresEveryPixel) {
  Noise();
  const std::vector<uint8_t> before = Pixels();
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), false);
  // Bands as a window saves them: whole rows, several at a time.
  std::vector<std::vector<uint8_t>> bands;
  // The bands cover rows 0..200, 201..401 and 402..479, so the last is shorter.
  for (int top = 0; top <= GetMaxY(); top += 201) {
    const int bottom = std::min(top + 200, GetMaxY());
    bands.emplace_back(ImageSize(0, top, GetMaxX(), bottom));
    GetImage(0, top, GetMaxX(), bottom, bands.back().data());
  }
  // Wiping the screen first means the noise can only come back from the saved bands.
  SetFillStyle(SolidFill, 3);
  Bar(0, 0, GetMaxX(), GetMaxY());
  for (size_t i = 0; i < bands.size(); ++i) PutImage(0, static_cast<int>(i) * 201, bands[i].data(), NormalPut);
  EXPECT_EQ(Pixels(), before);
}

TEST_F(ImageTest, OddSizedAreasRoundTripInsideAViewport) {
  Noise();
  const std::vector<uint8_t> before = Pixels();
  SetViewPort(13, 7, 300, 200, true);
  // The area is 37 pixels wide, so each plane row takes 5 bytes and leaves 3 bits unused.
  std::vector<uint8_t> image(ImageSize(3, 5, 39, 22));
  GetImage(3, 5, 39, 22, image.data());
  SetFillStyle(SolidFill, 0);
  Bar(3, 5, 39, 22);
  PutImage(3, 5, image.data(), CopyPut);
  EXPECT_EQ(Pixels(), before);
}

TEST_F(ImageTest, PartlyOffScreenAreasAreClippedConsistently) {
  Noise();
  const std::vector<uint8_t> before = Pixels();
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), false);
  struct Area {
    int x1, y1, x2, y2;
  };
  // These cross the top left corner, the bottom right corner, and both sides at once. The buffer
  // is sized for the full area, visible or not, so putting it back at the same origin lines up the
  // part on screen.
  for (const Area& a : {Area{-20, -10, 40, 30}, Area{600, 450, 700, 520}, Area{-5, 100, 650, 101}}) {
    std::vector<uint8_t> image(ImageSize(a.x1, a.y1, a.x2, a.y2));
    GetImage(a.x1, a.y1, a.x2, a.y2, image.data());
    SetFillStyle(SolidFill, 0);
    Bar(a.x1, a.y1, a.x2, a.y2);
    PutImage(a.x1, a.y1, image.data(), CopyPut);
    EXPECT_EQ(Pixels(), before) << a.x1 << "," << a.y1;
  }
  // What lies off the screen reads as colour 0, and goes nowhere.
  std::vector<uint8_t> image(ImageSize(-8, 0, -1, 0));
  GetImage(-8, 0, -1, 0, image.data());
  // Skips the 4 header bytes, whose width field holds 7.
  for (size_t i = 4; i < image.size(); ++i) EXPECT_EQ(image[i], 0);
  PutImage(-8, 0, image.data(), CopyPut);
  EXPECT_EQ(Pixels(), before);
}

TEST_F(ImageTest, PutImageClipsAtTheViewport) {
  SetFillStyle(SolidFill, 9);
  Bar(0, 0, 15, 15);
  std::vector<uint8_t> image(ImageSize(0, 0, 15, 15));
  GetImage(0, 0, 15, 15, image.data());
  SetViewPort(100, 100, 107, 107, true);
  PutImage(-4, -4, image.data(), CopyPut);
  // The put covers 96..111 both ways, but only the 8 x 8 viewport takes it; the other 256 pixels
  // are the original bar.
  EXPECT_EQ(CountColor(0, 0, 639, 479, 9), 16 * 16 + 8 * 8);
  EXPECT_EQ(Pixel(100, 100), 9);
  EXPECT_EQ(Pixel(107, 107), 9);
  EXPECT_EQ(Pixel(108, 108), 0);
}

TEST_F(ImageTest, XorPutTwiceLeavesTheScreenAsItWas) {
  Noise();
  const std::vector<uint8_t> before = Pixels();
  std::vector<uint8_t> image(ImageSize(0, 0, 31, 31));
  GetImage(100, 100, 131, 131, image.data());
  PutImage(5, 5, image.data(), XORPut);
  // Without this check, a put that drew nothing would pass the comparison below.
  EXPECT_NE(Pixels(), before);
  PutImage(5, 5, image.data(), XORPut);
  EXPECT_EQ(Pixels(), before);
  PutImage(100, 100, image.data(), XORPut);  // onto itself: all colour 0
  EXPECT_EQ(CountColor(100, 100, 131, 131, 0), 32 * 32);
}

}  // namespace

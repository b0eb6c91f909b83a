// The shared scaling of the picture: placement for each mode, the sharp scale
// pixel for pixel against its definition at 0.8, 1.6, 2 and 2.25 times, only the
// changed areas rewritten, and pointer positions back to the pixel under them.
#include "platform/displays/scaling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/pc/random.h"
#include "scaling_reference.h"
#include "support/scoped_env.h"

namespace {

constexpr int kW = 640, kH = 480;
constexpr uint32_t kPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                   0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Boxes, one-pixel lines and single dots in the 16 colours.
std::vector<uint32_t> Picture(uint32_t seed) {
  SetRandSeed(seed);
  std::vector<uint32_t> p(kW * kH, kPalette[1]);
  for (int i = 0; i < 200; ++i) {
    const int x = Random(kW), y = Random(kH), w = Random(60) + 1, h = Random(40) + 1;
    const uint32_t c = kPalette[Random(16)];
    for (int yy = y; yy < std::min(kH, y + h); ++yy)
      for (int xx = x; xx < std::min(kW, x + w); ++xx)
        if (i % 3 != 0 || yy == y || xx == x) p[yy * kW + xx] = c;
  }
  for (int i = 0; i < 500; ++i) p[Random(kH) * kW + Random(kW)] = kPalette[Random(16)];
  return p;
}

struct Output {
  int w, h;
  std::vector<uint32_t> pixels;
  Output(int w_, int h_) : w(w_), h(h_), pixels(static_cast<size_t>(w_) * h_, 0xDEADBE) {}
  uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(pixels.data()); }
  size_t Pitch() const { return static_cast<size_t>(w) * 4; }
};

int Mismatches(const Output& out, const std::vector<uint32_t>& want) {
  int wrong = 0;
  for (size_t i = 0; i < want.size(); ++i) wrong += out.pixels[i] != want[i];
  return wrong;
}

struct Factor {
  const char* name;
  int w, h;  // the output, exactly the picture's aspect
};
const Factor kFactors[] = {{"0.8", 512, 384}, {"1.6", 1024, 768}, {"2", 1280, 960}, {"2.25", 1440, 1080}};

TEST(Scaling, EachFactorGivesThePictureItsDefinitionGives) {
  const std::vector<uint32_t> picture = Picture(11);
  for (const Factor& f : kFactors) {
    Scaler s;
    s.Plan(kW, kH, {0, 0, f.w, f.h});
    Output out(f.w, f.h);
    s.Scale(picture.data(), {0, 0, kW - 1, kH - 1}, out.Bytes(), out.Pitch(), PixelOrder::kXrgb);
    EXPECT_EQ(Mismatches(out, ReferenceScale(picture, kW, kH, f.w, f.h)), 0) << f.name;
  }
}

TEST(Scaling, WholeFactorsCopyPixelsAndSharpOnesAverage) {
  Scaler s;
  s.Plan(kW, kH, {0, 0, 1280, 960});
  EXPECT_TRUE(s.Whole());
  EXPECT_EQ(s.Factor(), 2);
  s.Plan(kW, kH, {0, 0, 1440, 1080});
  EXPECT_FALSE(s.Whole());
  EXPECT_EQ(s.Factor(), 3);
  s.Plan(kW, kH, {0, 0, 512, 384});
  EXPECT_FALSE(s.Whole());
  EXPECT_EQ(s.Factor(), 1);
  // A one-pixel white line on black at 1.6x stays visible as a grey stroke in
  // every output row: no row of the line is dropped.
  std::vector<uint32_t> picture(kW * kH, 0);
  for (int y = 0; y < kH; ++y) picture[y * kW + 101] = 0xFFFFFF;
  s.Plan(kW, kH, {0, 0, 1024, 768});
  Output out(1024, 768);
  s.Scale(picture.data(), {0, 0, kW - 1, kH - 1}, out.Bytes(), out.Pitch(), PixelOrder::kXrgb);
  for (int oy = 0; oy < 768; ++oy) {
    uint32_t brightest = 0;
    for (int ox = 160; ox < 165; ++ox) brightest = std::max(brightest, out.pixels[oy * 1024 + ox] & 0xFF);
    EXPECT_GE(brightest, 0x99u) << "row " << oy;
  }
}

TEST(Scaling, OnlyTheChangedAreasAreRewrittenAndTheyMatchAWholeScale) {
  for (const Factor& f : kFactors) {
    std::vector<uint32_t> picture = Picture(5);
    Scaler s;
    // Placed in a letterbox, as in a window.
    const OutputRect rect{7, 3, f.w, f.h};
    s.Plan(kW, kH, rect);
    Output out(f.w + 14, f.h + 6);
    s.Scale(picture.data(), {0, 0, kW - 1, kH - 1}, out.Bytes(), out.Pitch(), PixelOrder::kXrgb);
    // The player's two squares and a line of text change.
    const ScreenRect changed[] = {{100, 100, 105, 105}, {112, 100, 117, 105}, {33, 461, 210, 468}};
    for (const ScreenRect& r : changed)
      for (int y = r.y1; y <= r.y2; ++y)
        for (int x = r.x1; x <= r.x2; ++x) picture[y * kW + x] = kPalette[(x * 7 + y) & 15];
    const Output before = out;
    for (const ScreenRect& r : changed) s.Scale(picture.data(), r, out.Bytes(), out.Pitch(), PixelOrder::kXrgb);
    const std::vector<uint32_t> want = ReferenceScale(picture, kW, kH, f.w, f.h);
    int wrong = 0, outside = 0;
    for (int oy = 0; oy < out.h; ++oy) {
      for (int ox = 0; ox < out.w; ++ox) {
        const uint32_t got = out.pixels[oy * out.w + ox];
        const bool in_picture = ox >= rect.x && ox < rect.x + f.w && oy >= rect.y && oy < rect.y + f.h;
        if (!in_picture) {
          outside += got != 0xDEADBE;  // the letterbox is not touched
          continue;
        }
        wrong += got != want[(oy - rect.y) * f.w + (ox - rect.x)];
        bool reached = false;
        for (const ScreenRect& r : changed) {
          const OutputRect o = s.ScreenToOutput(r);
          reached |= ox >= o.x && ox < o.x + o.w && oy >= o.y && oy < o.y + o.h;
        }
        if (!reached) wrong += got != before.pixels[oy * out.w + ox];  // left alone
      }
    }
    EXPECT_EQ(wrong, 0) << f.name;
    EXPECT_EQ(outside, 0) << f.name;
    // The areas reached stay close to the changes: at most one output pixel
    // beyond the change's own span on each side.
    const OutputRect o = s.ScreenToOutput(changed[0]);
    EXPECT_LE(o.w, 6 * f.w / kW + 2) << f.name;
  }
}

TEST(Scaling, ACanvasGetsTheSameColoursInItsByteOrder) {
  const std::vector<uint32_t> picture = Picture(3);
  Scaler s;
  s.Plan(kW, kH, {0, 0, 1024, 768});
  Output xrgb(1024, 768), rgba(1024, 768);
  s.Scale(picture.data(), {0, 0, kW - 1, kH - 1}, xrgb.Bytes(), xrgb.Pitch(), PixelOrder::kXrgb);
  s.Scale(picture.data(), {0, 0, kW - 1, kH - 1}, rgba.Bytes(), rgba.Pitch(), PixelOrder::kRgba);
  int wrong = 0;
  for (size_t i = 0; i < xrgb.pixels.size(); ++i) {
    const uint32_t v = xrgb.pixels[i];
    const uint8_t* b = rgba.Bytes() + i * 4;
    wrong += b[0] != ((v >> 16) & 0xFF) || b[1] != ((v >> 8) & 0xFF) || b[2] != (v & 0xFF) || b[3] != 0xFF;
  }
  EXPECT_EQ(wrong, 0);
}

// A picture of colour codes scales as the colours they stand for, at every
// factor (1 included), in both byte orders, whole and in parts.
TEST(Scaling, ColourCodesScaleAsTheColoursTheyStandFor) {
  const std::vector<uint32_t> picture = Picture(7);
  std::vector<uint32_t> colours(32);
  for (int i = 0; i < 32; ++i) colours[i] = kPalette[i % 16] ^ (i >= 16 ? 0xFFFFFFu : 0u);
  std::vector<uint8_t> codes(picture.size());
  std::vector<uint32_t> coloured(picture.size());
  SetRandSeed(8);
  for (size_t i = 0; i < picture.size(); ++i) {
    codes[i] = static_cast<uint8_t>(std::find(kPalette, kPalette + 16, picture[i]) - kPalette);
    if (Random(50) == 0) codes[i] ^= 16;  // a few of the pointer's inverted colours
    coloured[i] = colours[codes[i]];
  }
  for (const Factor& f : {Factor{"1", kW, kH}, kFactors[0], kFactors[1], kFactors[2], kFactors[3]}) {
    for (PixelOrder order : {PixelOrder::kXrgb, PixelOrder::kRgba}) {
      Scaler s;
      s.Plan(kW, kH, {0, 0, f.w, f.h});
      Output want(f.w, f.h), got(f.w, f.h);
      s.Scale(coloured.data(), {0, 0, kW - 1, kH - 1}, want.Bytes(), want.Pitch(), order);
      s.Scale(codes.data(), colours.data(), {0, 0, kW - 1, kH / 2}, got.Bytes(), got.Pitch(), order);
      s.Scale(codes.data(), colours.data(), {0, kH / 2 + 1, kW - 1, kH - 1}, got.Bytes(), got.Pitch(), order);
      EXPECT_EQ(Mismatches(got, want.pixels), 0) << f.name << (order == PixelOrder::kRgba ? " rgba" : " xrgb");
    }
  }
}

TEST(Scaling, PointerPositionsMapBackToThePixelUnderThem) {
  for (const Factor& f : kFactors) {
    const OutputRect rect{40, 20, f.w, f.h};
    Scaler s;
    s.Plan(kW, kH, rect);
    // Every output column and row: the picture pixel whose span holds the
    // output pixel's centre, and where one picture pixel alone covers the
    // output pixel (what the scale copied there), that one.
    int wrong = 0;
    for (int ox = 0; ox < f.w; ++ox) {
      int x = -1, y = -1;
      s.OutputToScreen(rect.x + ox, rect.y, x, y);
      const int64_t centre2 = (2 * int64_t{ox} + 1) * kW;  // twice the centre, in units of 1/f.w pixel
      wrong += !(2 * int64_t{x} * f.w <= centre2 && centre2 < 2 * int64_t{x + 1} * f.w);
      if (int64_t{ox} * kW / f.w == (int64_t{ox + 1} * kW - 1) / f.w) wrong += x != ox * kW / f.w;
      wrong += y != 0;
    }
    for (int oy = 0; oy < f.h; ++oy) {
      int x = -1, y = -1;
      s.OutputToScreen(rect.x, rect.y + oy, x, y);
      const int64_t centre2 = (2 * int64_t{oy} + 1) * kH;
      wrong += !(2 * int64_t{y} * f.h <= centre2 && centre2 < 2 * int64_t{y + 1} * f.h);
    }
    EXPECT_EQ(wrong, 0) << f.name;
    // The corners and the letterbox.
    int x = -1, y = -1;
    s.OutputToScreen(rect.x + f.w - 1, rect.y + f.h - 1, x, y);
    EXPECT_EQ(x, kW - 1);
    EXPECT_EQ(y, kH - 1);
    s.OutputToScreen(0, 0, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    s.OutputToScreen(rect.x + f.w + 30, rect.y + f.h + 30, x, y);
    EXPECT_EQ(x, kW - 1);
    EXPECT_EQ(y, kH - 1);
  }
}

TEST(Scaling, FillTakesTheLargestAreaAndWholeTheLargestWholeFactor) {
  struct Case {
    int out_w, out_h;
    ScaleMode mode;
    OutputRect r;
  };
  for (const Case& c : {Case{1366, 768, ScaleMode::kFill, {171, 0, 1024, 768}},
                        Case{1366, 768, ScaleMode::kWhole, {363, 144, 640, 480}},
                        Case{1920, 1080, ScaleMode::kFill, {240, 0, 1440, 1080}},
                        Case{1920, 1080, ScaleMode::kWhole, {320, 60, 1280, 960}},
                        Case{1280, 960, ScaleMode::kFill, {0, 0, 1280, 960}},
                        Case{560, 420, ScaleMode::kWhole, {0, 0, 560, 420}}}) {
    const OutputRect r = PlacePicture(c.out_w, c.out_h, kW, kH, c.mode);
    const char* mode = c.mode == ScaleMode::kFill ? "fill" : "whole";
    EXPECT_EQ(r.x, c.r.x) << c.out_w << "x" << c.out_h << " " << mode;
    EXPECT_EQ(r.y, c.r.y) << c.out_w << "x" << c.out_h << " " << mode;
    EXPECT_EQ(r.w, c.r.w) << c.out_w << "x" << c.out_h << " " << mode;
    EXPECT_EQ(r.h, c.r.h) << c.out_w << "x" << c.out_h << " " << mode;
  }
}

TEST(Scaling, TheEnvironmentChoosesWholeFactorsOnlyWhenItSaysSo) {
  EXPECT_EQ(ScaleModeFromName(nullptr), ScaleMode::kFill);
  EXPECT_EQ(ScaleModeFromName("fill"), ScaleMode::kFill);
  EXPECT_EQ(ScaleModeFromName("whole"), ScaleMode::kWhole);
  EXPECT_EQ(ScaleModeFromName("WHOLE?"), ScaleMode::kFill);
  {
    ScopedEnv whole("QZLABY_SCALE", "whole");
    EXPECT_EQ(ScaleModeFromEnvironment(), ScaleMode::kWhole);
  }
  ScopedEnv none("QZLABY_SCALE", nullptr);
  EXPECT_EQ(ScaleModeFromEnvironment(), ScaleMode::kFill);
}

}  // namespace

// Driver registration, InitGraph with each driver and mode, and the window's geometry.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/display.h"
#include "platform/pc/clock.h"
#include "platform/graphics/graph.h"
#include "platform/displays/sdl/sdl_display.h"
#include "support/headless_fixture.h"
#include "support/scoped_env.h"

namespace {

// Resets on both sides of each test, because a failed ASSERT, a skip or a test that ends with
// graphics open would otherwise leave its display to the next one.
class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetPlatform(); }
  void TearDown() override { ResetPlatform(); }
};

// Registration answers by sign: zero or more is a driver number, negative a refusal, as for a null
// driver. DetectGraph writes over both arguments, so the mode of 0 passed in must come back as
// VGAHi.
TEST_F(DriverTest, TheBuiltInDriverRegistersAndDetectionGivesVgaHigh) {
  EXPECT_GE(RegisterBGIdriver(BuiltInDriver()), 0);
  EXPECT_LT(RegisterBGIdriver(nullptr), 0);
  int driver = Detect, mode = 0;
  DetectGraph(driver, mode);
  EXPECT_EQ(driver, VGA);
  EXPECT_EQ(mode, VGAHi);
}

// Asking again for a known driver gives the same number, with case and a .BGI ending ignored. The
// rest of the name has to match whole, so HEADLESSX finds nothing.
TEST_F(DriverTest, UserDriversAreFoundByNameElseMinusEleven) {
  const int headless = InstallUserDriver("HEADLESS", nullptr);
  EXPECT_GE(headless, 0);
  for (const char* name : {"headless", "Headless.bgi", "HEADLESS.BGI"}) EXPECT_EQ(InstallUserDriver(name, nullptr), headless) << name;
  EXPECT_GE(InstallUserDriver("window", nullptr), 0);
  EXPECT_NE(InstallUserDriver("WINDOW", nullptr), headless);
  // The page's driver is the web build's alone.
  for (const char* name : {"", "EGAVGA.BGI", "HEADLESSX", ".BGI", "HEAD LESS", "\xFF\x01", "PAGE"})
    EXPECT_EQ(InstallUserDriver(name, nullptr), grError) << name;
}

// What a display can do is its driver's data: without a display nothing, the
// headless one keeps the speaker silent.
TEST_F(DriverTest, WhatADisplayCanDoComesWithItsDriver) {
  EXPECT_FALSE(DisplayCan(kDisplaySounds));
  int driver = InstallUserDriver("HEADLESS", nullptr), mode = VGAHi;
  InitGraph(driver, mode, "");
  ASSERT_EQ(GraphResult(), grOk);
  EXPECT_FALSE(DisplayCan(kDisplaySounds));
  CloseGraph();
  EXPECT_FALSE(DisplayCan(kDisplaySounds));
  // The default display's abilities are known before it opens: the window's
  // sound, its arguments from a shell.
  EXPECT_TRUE(DefaultDisplayCan(kDisplaySounds));
  EXPECT_FALSE(DefaultDisplayCan(kDisplayArgumentsFromPage));
  // Asking about the default display must not open it.
  EXPECT_EQ(CurrentDisplay(), nullptr);
}

TEST_F(DriverTest, EachModeOpensItsSizeAndGraphResultIsReadOnce) {
  struct Case {
    int mode, max_y;
  };
  // Each mode is 640 pixels wide and max_y is its height less one, so 350 rows give 349. The later
  // modes are opened over the one before, with no CloseGraph between them.
  for (const Case& c : {Case{VGALo, 199}, Case{VGAMed, 349}, Case{VGAHi, 479}}) {
    int driver = InstallUserDriver("HEADLESS", nullptr), mode = c.mode;
    InitGraph(driver, mode, "");
    EXPECT_EQ(GraphResult(), grOk);
    EXPECT_TRUE(GraphicsActive());
    EXPECT_EQ(GetMaxX(), 639);
    EXPECT_EQ(GetMaxY(), c.max_y);
    EXPECT_EQ(CurrentDisplay(), &Headless()->Memory());
  }
  // The modes run from 0 to 2, so 3 is the first one outside. The failed call also has to end the
  // VGAHi graphics that the loop left open.
  int driver = InstallUserDriver("HEADLESS", nullptr), mode = 3;
  InitGraph(driver, mode, "");
  EXPECT_EQ(GraphResult(), grInvalidMode);
  // The read above cleared the code, so a caller that needs it twice must keep it.
  EXPECT_EQ(GraphResult(), grOk);
  EXPECT_FALSE(GraphicsActive());
  driver = 55;
  mode = 0;
  InitGraph(driver, mode, "");
  EXPECT_LT(GraphResult(), 0);
}

TEST_F(DriverTest, CloseGraphClosesTheDisplayAndDrawingAfterItIsHarmless) {
  int driver = InstallUserDriver("HEADLESS", nullptr), mode = VGAHi;
  InitGraph(driver, mode, "");
  ASSERT_EQ(GraphResult(), grOk);
  CloseGraph();
  EXPECT_FALSE(GraphicsActive());
  EXPECT_EQ(CurrentDisplay(), nullptr);
  Bar(0, 0, 100, 100);
  OutTextXY(0, 0, "abc");
  Line(0, 0, 10, 10);
  PutPixel(1, 1, 1);
  // The PutPixel above left nothing behind: without a display every read here is background.
  EXPECT_EQ(GetPixel(1, 1), 0);
  // A second close, a pump and an idle wait must all return with no display open; a wait that
  // blocked for input would hang the test.
  CloseGraph();
  PumpDisplay();
  IdleWait();
}

// SDL's invisible fallback is no display, unless the user asked for a driver.
TEST_F(DriverTest, WithoutARealDisplayTheWindowDriverFails) {
  // SDL could open a real window through X or Wayland, so both have to be out of the way before
  // InitGraph runs.
  ScopedEnv x("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr), chosen("SDL_VIDEODRIVER", nullptr);
  int driver = Detect, mode = 0;
  InitGraph(driver, mode, "");
  EXPECT_LT(GraphResult(), 0);
  EXPECT_FALSE(GraphicsActive());
  EXPECT_EQ(CurrentDisplay(), nullptr);
}

TEST_F(DriverTest, AnExplicitlyChosenOffscreenDriverOpensTheWindowDisplay) {
  // Software drawing only: no GL libraries to load for a picture nobody sees.
  ScopedEnv x("DISPLAY", nullptr), chosen("SDL_VIDEODRIVER", "offscreen"), renderer("SDL_RENDER_DRIVER", "software"),
      framebuffer("SDL_FRAMEBUFFER_ACCELERATION", "0");
  int driver = InstallUserDriver("WINDOW", nullptr), mode = VGAMed;
  InitGraph(driver, mode, "");
  // This read uses up the result, so it is taken only once. Any failure to open skips the rest of
  // the test.
  if (GraphResult() != grOk) GTEST_SKIP() << "SDL has no offscreen video driver here";
  ASSERT_NE(CurrentDisplay(), nullptr);
  EXPECT_STREQ(CurrentDisplay()->Name(), "WINDOW");
  EXPECT_EQ(Headless(), nullptr);
  EXPECT_TRUE(DisplayCan(kDisplaySounds)) << "the window's driver says the speaker is heard";
  EXPECT_EQ(GetMaxY(), 349);
  SetColor(14);
  Line(0, 0, 639, 349);
  PumpDisplay();
  // Set before the wait, since it is what ends it: the time asked for is 5 ms from now.
  WakeIdleAt(ClockMilliseconds() + 5);  // no input ever comes here
  IdleWait();  // the first wait: gamepads start
  CloseGraph();
  EXPECT_EQ(CurrentDisplay(), nullptr);
  // Nothing of this window is left for the next one: SDL reads its settings as
  // each part starts.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  // Means something only because the IdleWait above had started the gamepads.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
}

// The scale is the smaller of the two ratios, rounded down: 1920/640 is 3 but 1040/480 is only
// 2.17, which gives 2. An exact fit counts in full, as 2560 x 1400 shows with 4.
TEST(WindowGeometry, LargestIntegerScaleThatFits) {
  EXPECT_EQ(FittingScale(1920, 1040, 640, 480), 2);
  EXPECT_EQ(FittingScale(2560, 1400, 640, 350), 4);
  EXPECT_EQ(FittingScale(800, 600, 640, 480), 1);
  EXPECT_EQ(FittingScale(320, 200, 640, 480), 1);  // at least 1
}

TEST(WindowGeometry, ThePictureKeepsItsAspectInALetterbox) {
  struct Case {
    int out_w, out_h;
    OutputRect r;
  };
  // The smaller ratio sets the size and the rest is split evenly: 1080/480 is 2.25, so the width
  // is 1440 and (1920 - 1440) / 2 leaves 240 at the left. A single spare column, at 641, rounds to
  // an offset of 0.
  for (const Case& c : {Case{1280, 960, {0, 0, 1280, 960}}, Case{1920, 1080, {240, 0, 1440, 1080}},
                        Case{640, 1000, {0, 260, 640, 480}}, Case{641, 480, {0, 0, 640, 480}}}) {
    const OutputRect r = FitPicture(c.out_w, c.out_h, 640, 480);
    EXPECT_EQ(r.x, c.r.x) << c.out_w << "x" << c.out_h;
    EXPECT_EQ(r.y, c.r.y) << c.out_w << "x" << c.out_h;
    EXPECT_EQ(r.w, c.r.w) << c.out_w << "x" << c.out_h;
    EXPECT_EQ(r.h, c.r.h) << c.out_w << "x" << c.out_h;
  }
  // An output without area gives an empty rectangle.
  const OutputRect none = FitPicture(0, 0, 640, 480);
  EXPECT_EQ(none.w, 0);
}

TEST(WindowGeometry, TheWindowPutsThePictureAtAnIntegerScale) {
  struct Case {
    int out_w, out_h;
    OutputRect r;
  };
  // At 1279 x 959 a scale of 2 misses by one pixel each way, so the picture stays at 1 with (1279
  // - 640) / 2 = 319 to its left. Only below 1 is the scale fractional: 600/640 makes the height
  // 450.
  for (const Case& c : {Case{640, 480, {0, 0, 640, 480}}, Case{1920, 1080, {320, 60, 1280, 960}},
                        Case{3840, 2160, {640, 120, 2560, 1920}}, Case{1279, 959, {319, 239, 640, 480}},
                        Case{600, 480, {0, 15, 600, 450}}}) {  // smaller than the picture: shrunk
    const OutputRect r = PlacePicture(c.out_w, c.out_h, 640, 480);
    EXPECT_EQ(r.x, c.r.x) << c.out_w << "x" << c.out_h;
    EXPECT_EQ(r.y, c.r.y) << c.out_w << "x" << c.out_h;
    EXPECT_EQ(r.w, c.r.w) << c.out_w << "x" << c.out_h;
    EXPECT_EQ(r.h, c.r.h) << c.out_w << "x" << c.out_h;
  }
}

TEST(WindowGeometry, PointerPositionsBecomeScreenPixelsWhateverTheScale) {
  struct Case {
    OutputRect r;
    int out_x, out_y, x, y;
  };
  // The rectangle's corner is taken off, the rest scaled down and cut to a whole pixel: 500 / 2.25
  // gives row 222. Positions in the letterbox bars are held to the nearest edge, so 100 becomes
  // column 0 and 1900 column 639.
  for (const Case& c : {Case{{0, 0, 640, 480}, 10, 20, 10, 20}, Case{{0, 0, 1280, 960}, 21, 41, 10, 20},
                        Case{{0, 0, 1280, 960}, 1279, 959, 639, 479}, Case{{240, 0, 1440, 1080}, 240, 0, 0, 0},
                        Case{{240, 0, 1440, 1080}, 100, 500, 0, 222}, Case{{240, 0, 1440, 1080}, 1900, 1079, 639, 479}}) {
    // No case expects -1, so a result left unwritten shows up.
    int x = -1, y = -1;
    OutputToScreen(c.r, 640, 480, c.out_x, c.out_y, x, y);
    EXPECT_EQ(x, c.x) << c.out_x << "," << c.out_y;
    EXPECT_EQ(y, c.y) << c.out_x << "," << c.out_y;
  }
}

}  // namespace

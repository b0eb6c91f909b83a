// The page's display compiled for the host, with the page's half (the web_*
// calls into JavaScript) stood in for by a canvas in memory: after each
// present that canvas holds the picture scaled exactly as a whole scale would
// make it, and only the pixels that changed were put into it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <utility>
#include <vector>

#include "platform/displays/scaling.h"
#include "platform/displays/web/web_display.h"
#include "platform/graphics/screen.h"
#include "platform/pc/clock.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/random.h"
#include "page_stand_in.h"
#include "support/headless_fixture.h"

namespace {

// The canvas the page would hold, and what was put into it.
struct PageCanvas {
  int area_w = 1280, area_h = 960;
  int w = 0, h = 0;
  std::vector<uint32_t> pixels;  // R, G, B, A in memory, as the canvas's image data
  int puts = 0;
  int64_t put_pixels = 0;
} page;

}  // namespace

std::deque<WebEvent> page_stand_in::events;
int page_stand_in::screenshots_offered = 0;
int page_stand_in::last_rest = 0;
void page_stand_in::SetArea(int width, int height) {
  page.area_w = width;
  page.area_h = height;
}

extern "C" {
void web_open(int, int) {}
void web_close() {}
int web_next_event(WebEvent* event) {
  if (page_stand_in::events.empty()) return 0;
  *event = page_stand_in::events.front();
  page_stand_in::events.pop_front();
  return 1;
}
void web_area(int* width, int* height, int* step) {
  *width = page.area_w;
  *height = page.area_h;
  *step = 1;
}
void web_place(int, int, int w, int h) {
  page.w = w;
  page.h = h;
  page.pixels.assign(static_cast<size_t>(w) * h, 0);
}
void web_present(const uint32_t* rgba, int width, int height, int x, int y, int w, int h) {
  ASSERT_EQ(width, page.w);
  ASSERT_EQ(height, page.h);
  ASSERT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= width && y + h <= height);
  for (int row = y; row < y + h; ++row)
    for (int col = x; col < x + w; ++col) {
      const size_t i = static_cast<size_t>(row) * width + col;
      page.pixels[i] = rgba[i];
    }
  ++page.puts;
  page.put_pixels += int64_t{w} * h;
}
// The browser's turn lasts the time asked for: no event comes during it.
void web_wait(int ms) { AdvanceVirtualClock(static_cast<uint32_t>(ms)); }
void web_rest(int ms) { page_stand_in::last_rest = ms; }
void web_status(const char*) {}
void web_text_entry(int, int, int, int, int) {}
void web_swipe_area(int, int, int, int, double, double, int) {}
}
bool OfferScreenshot() {
  ++page_stand_in::screenshots_offered;
  return true;
}

namespace {

class WebDisplayTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    uint16_t buttons = 0;
    MouseDriverReset(buttons);  // the pointer hidden
  }
  void Open(int area_w, int area_h) {
    page = PageCanvas{};
    page.area_w = area_w;
    page.area_h = area_h;
    ASSERT_TRUE(display_.Open(640, 480));
    page.puts = 0;
    page.put_pixels = 0;
  }
  void Present() {
    page.puts = 0;
    page.put_pixels = 0;
    WebDisplayTestPeer::Present(display_);
  }
  // The whole picture scaled to the canvas at once.
  static std::vector<uint32_t> Scaled() {
    std::vector<uint32_t> rgb(640 * 480);
    ScreenToRgb(TheScreen(), rgb.data());
    Scaler scaler;
    scaler.Plan(640, 480, OutputRect{0, 0, page.w, page.h});
    std::vector<uint32_t> out(static_cast<size_t>(page.w) * page.h, 0);
    scaler.Scale(rgb.data(), ScreenRect{0, 0, 639, 479}, reinterpret_cast<uint8_t*>(out.data()),
                 static_cast<size_t>(page.w) * 4, PixelOrder::kRgba);
    return out;
  }
  // Draws without the drawing path's refresh, so that only this display presents.
  static void Fill(int x1, int y1, int x2, int y2, uint8_t color) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) TheScreen().SetPixel(x, y, color);
  }
  static void Slant(int x1, int y1, int x2, int y2, uint8_t color) {
    const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    for (int i = 0; i <= steps; ++i)
      TheScreen().SetPixel(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps, color);
  }

  WebDisplay display_;
};

// At a whole factor and at a sharp scale, through blocks, slanted lines,
// pixels set to what they were, scattered dots and a wipe.
TEST_F(WebDisplayTest, TheCanvasHoldsThePictureScaledWholeAfterEachPresent) {
  for (const auto& [area_w, area_h] : {std::pair{1280, 960}, std::pair{1000, 750}, std::pair{640, 480}}) {
    SCOPED_TRACE(testing::Message() << area_w << " x " << area_h);
    Fill(0, 0, 639, 479, 1);
    TheScreen().ClearChanged();
    Open(area_w, area_h);
    EXPECT_EQ(page.pixels, Scaled()) << "after opening";
    const auto steps = std::vector<void (*)()>{
        [] { Fill(10, 20, 200, 120, 14); },
        [] { Slant(0, 0, 639, 479, 9); Slant(639, 0, 0, 479, 12); },
        [] { Fill(10, 20, 200, 120, 14); Fill(300, 300, 301, 301, 4); },
        [] {
          for (int i = 0; i < 300; ++i) TheScreen().SetPixel(Random(640), Random(480), static_cast<uint8_t>(Random(16)));
        },
        [] { Slant(0, 0, 639, 479, 9); Fill(630, 470, 639, 479, 15); },
        [] { Fill(0, 0, 639, 479, 0); },
    };
    for (size_t i = 0; i < steps.size(); ++i) {
      steps[i]();
      Present();
      EXPECT_EQ(page.pixels, Scaled()) << "after step " << i;
    }
  }
}

// Drawn over with the colours it had, a marked area puts nothing, and a present
// with nothing marked puts nothing either.
TEST_F(WebDisplayTest, UnchangedPixelsPutNothing) {
  Fill(0, 0, 639, 479, 7);
  TheScreen().ClearChanged();
  Open(1280, 960);
  Fill(100, 100, 500, 400, 7);
  ASSERT_TRUE(TheScreen().Changed());
  Present();
  EXPECT_EQ(page.puts, 0);
  Present();
  EXPECT_EQ(page.puts, 0);
  Fill(100, 100, 500, 400, 7);
  TheScreen().SetPixel(320, 240, 4);
  Present();
  EXPECT_GE(page.puts, 1);
  EXPECT_LE(page.put_pixels, 4 * 4 * 4) << "one changed pixel, scaled 2 x 2, within a little margin";
}

// The screen saver's kind of picture: two slanted lines across the screen put
// a thin chain of the canvas, not their boxes.
TEST_F(WebDisplayTest, SlantedLinesPutAThinChainNotTheirBoxes) {
  Fill(0, 0, 639, 479, 0);
  TheScreen().ClearChanged();
  Open(1280, 960);
  Slant(5, 10, 600, 470, 9);
  Slant(620, 15, 30, 400, 9);
  Present();
  EXPECT_EQ(page.pixels, Scaled());
  // Each line has about 600 pixels, 2400 in the canvas; their boxes hold 2.2 million.
  EXPECT_LT(page.put_pixels, 40000);
}

}  // namespace

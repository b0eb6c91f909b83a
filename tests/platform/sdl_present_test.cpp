// The window display's picture: the screen at an integer scale in SDL's window
// surface, centred in a black letterbox, the pointer over it, and after a
// partial update the same picture as a whole redraw would give.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/display.h"
#include "platform/displays/sdl/sdl_display.h"
#include "platform/graphics/graph.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/random.h"
#include "platform/graphics/screen.h"
#include "sdl_window_fixture.h"
#include "support/headless_fixture.h"

namespace {

class SdlPresentTest : public SdlWindowTest {
 protected:
  void SetUp() override {
    SdlWindowTest::SetUp();
    if (window_ == nullptr) return;
    display_ = static_cast<SdlDisplay*>(CurrentDisplay());
    uint16_t buttons = 0;
    MouseDriverReset(buttons);  // the pointer hidden
    SetRandSeed(77);
    for (int i = 0; i < 300; ++i) {
      SetFillStyle(SolidFill, Random(16));
      const int x = Random(640), y = Random(480);
      Bar(x, y, x + Random(80), y + Random(60));
    }
  }
  // Counts the output pixels that differ from what the screen shows at this
  // placement (the pointer drawn over it when visible), letterbox black.
  int Mismatches(const PictureRect& p) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    EXPECT_EQ(surface->format->format, SDL_PIXELFORMAT_RGB888);  // 0xRRGGBB as read below
    std::vector<uint32_t> rgb(640 * 480);
    ScreenToRgb(TheScreen(), rgb.data());
    DrawMouseCursor(rgb.data(), 640, 480);
    int wrong = 0;
    for (int oy = 0; oy < surface->h; ++oy) {
      const auto* row = reinterpret_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(oy) * surface->pitch;
      for (int ox = 0; ox < surface->w; ++ox) {
        uint32_t got = 0;
        std::memcpy(&got, row + static_cast<size_t>(ox) * 4, 4);
        got &= 0xFFFFFF;
        uint32_t want = 0;
        if (ox >= p.x && ox < p.x + p.w && oy >= p.y && oy < p.y + p.h) {
          want = rgb[static_cast<size_t>((oy - p.y) * 480 / p.h) * 640 + (ox - p.x) * 640 / p.w];
        }
        if (got != want) ++wrong;
      }
    }
    return wrong;
  }
  void Resize(int w, int h) {
    SDL_SetWindowSize(window_, w, h);
    display_->PresentNow();
  }

  SdlDisplay* display_ = nullptr;
};

TEST_F(SdlPresentTest, TheSurfaceShowsTheScreenAtEachScaleInItsLetterbox) {
  struct Case {
    int w, h;
    PictureRect picture;
  };
  for (const Case& c : {Case{640, 480, {0, 0, 640, 480}}, Case{1280, 960, {0, 0, 1280, 960}},
                        Case{1920, 1080, {320, 60, 1280, 960}}, Case{700, 1000, {30, 260, 640, 480}},
                        Case{320, 300, {0, 30, 320, 240}}}) {
    Resize(c.w, c.h);
    const PictureRect p = PlacePicture(c.w, c.h, 640, 480);
    EXPECT_EQ(p.x, c.picture.x) << c.w << "x" << c.h;
    EXPECT_EQ(p.y, c.picture.y) << c.w << "x" << c.h;
    EXPECT_EQ(p.w, c.picture.w) << c.w << "x" << c.h;
    EXPECT_EQ(p.h, c.picture.h) << c.w << "x" << c.h;
    EXPECT_EQ(Mismatches(p), 0) << c.w << "x" << c.h;
  }
}

TEST_F(SdlPresentTest, PartialUpdatesGiveTheWholePicture) {
  Resize(1400, 1000);
  const PictureRect p = PlacePicture(1400, 1000, 640, 480);
  MouseDriverShow();
  for (int step = 0; step < 40; ++step) {
    MouseDriverHostInput(Random(640), Random(480), 0);  // the pointer leaves its old place
    if (step % 3 == 0) {
      SetFillStyle(SolidFill, Random(16));
      Bar(Random(640), Random(480), Random(640), Random(480));
    }
    if (step % 5 == 0) {
      SetColor(Random(16));
      OutTextXY(Random(600), Random(470), "Labyrinthe");
    }
    if (step == 20) MouseDriverHide();
    display_->PresentNow();
    ASSERT_EQ(Mismatches(p), 0) << "step " << step;
  }
}

}  // namespace

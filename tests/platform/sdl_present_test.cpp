// The window display's picture: the screen at an integer scale (or, filling the
// window, sharply scaled) in SDL's window surface, centred in a black letterbox,
// the pointer over it, and after a partial update the same picture as a whole
// redraw would give.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/display.h"
#include "platform/displays/sdl/sdl_display.h"
#include "platform/graphics/graph.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/random.h"
#include "platform/graphics/screen.h"
#include "scaling_reference.h"
#include "sdl_window_fixture.h"
#include "support/headless_fixture.h"
#include "support/scoped_env.h"

namespace {

class SdlPresentTest : public SdlWindowTest {
 protected:
  // Whole factors unless a test asks to fill (read when the window opens).
  ScopedEnv scale_{"QZLABY_SCALE", "whole"};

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
  int Mismatches(const OutputRect& p) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    EXPECT_EQ(surface->format->format, SDL_PIXELFORMAT_RGB888);  // 0xRRGGBB as read below
    std::vector<uint32_t> rgb(640 * 480);
    ScreenToRgb(TheScreen(), rgb.data());
    DrawMouseCursor(rgb.data(), 640, 480);
    // A whole factor copies pixels; any other size is the sharp scale.
    const bool whole = p.w % 640 == 0 && p.h % 480 == 0;
    if (!whole) rgb = ReferenceScale(rgb, 640, 480, p.w, p.h);
    int wrong = 0;
    for (int oy = 0; oy < surface->h; ++oy) {
      const auto* row = reinterpret_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(oy) * surface->pitch;
      for (int ox = 0; ox < surface->w; ++ox) {
        uint32_t got = 0;
        std::memcpy(&got, row + static_cast<size_t>(ox) * 4, 4);
        got &= 0xFFFFFF;
        uint32_t want = 0;
        if (ox >= p.x && ox < p.x + p.w && oy >= p.y && oy < p.y + p.h) {
          want = whole ? rgb[static_cast<size_t>((oy - p.y) * 480 / p.h) * 640 + (ox - p.x) * 640 / p.w]
                       : rgb[static_cast<size_t>(oy - p.y) * p.w + (ox - p.x)];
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
    OutputRect picture;
  };
  for (const Case& c : {Case{640, 480, {0, 0, 640, 480}}, Case{1280, 960, {0, 0, 1280, 960}},
                        Case{1920, 1080, {320, 60, 1280, 960}}, Case{700, 1000, {30, 260, 640, 480}},
                        Case{320, 300, {0, 30, 320, 240}}}) {
    Resize(c.w, c.h);
    const OutputRect p = PlacePicture(c.w, c.h, 640, 480);
    EXPECT_EQ(p.x, c.picture.x) << c.w << "x" << c.h;
    EXPECT_EQ(p.y, c.picture.y) << c.w << "x" << c.h;
    EXPECT_EQ(p.w, c.picture.w) << c.w << "x" << c.h;
    EXPECT_EQ(p.h, c.picture.h) << c.w << "x" << c.h;
    EXPECT_EQ(Mismatches(p), 0) << c.w << "x" << c.h;
  }
}

// An exposed window gets its surface again, which still holds the picture:
// only what changed meanwhile is drawn into it, nothing is scaled anew. A
// window resized and back to its size has a new surface, drawn whole.
TEST_F(SdlPresentTest, AnExposedWindowSendsItsSurfaceAndAResizedOneIsDrawnWhole) {
  for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{700, 1000}, std::pair{1280, 960}}) {
    Resize(w, h);
    PumpDisplay();  // the resize's own events
    display_->PresentNow();
    const OutputRect p = PlacePicture(w, h, 640, 480);
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    const Uint32 white = SDL_MapRGB(surface->format, 255, 255, 255);
    const SDL_Rect corner{p.x, p.y, 8, 8};  // a mark the picture never had
    SDL_FillRect(surface, &corner, white);
    SetFillStyle(SolidFill, 14);
    Bar(300, 200, 339, 229);
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.windowID = SDL_GetWindowID(window_);
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&exposed);
    PumpDisplay();
    display_->PresentNow();
    EXPECT_EQ(Mismatches(p), 8 * 8) << w << "x" << h << ": the bar drawn, the mark left";
    uint32_t mark = 0;
    std::memcpy(&mark, static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(p.y) * surface->pitch +
                           static_cast<size_t>(p.x) * 4, 4);
    EXPECT_EQ(mark & 0xFFFFFF, 0xFFFFFFu) << w << "x" << h;

    SDL_SetWindowSize(window_, w / 2, h / 2);
    SDL_SetWindowSize(window_, w, h);
    surface = SDL_GetWindowSurface(window_);
    SDL_FillRect(surface, nullptr, white);
    PumpDisplay();
    display_->PresentNow();
    EXPECT_EQ(Mismatches(p), 0) << w << "x" << h << " resized and back";
  }
}

TEST_F(SdlPresentTest, PartialUpdatesGiveTheWholePicture) {
  Resize(1400, 1000);
  const OutputRect p = PlacePicture(1400, 1000, 640, 480);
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

class SdlFillTest : public SdlPresentTest {
 protected:
  ScopedEnv fill_{"QZLABY_SCALE", "fill"};
};

TEST_F(SdlFillTest, TheWindowFillsItsAreaAtAnySizeWithTheSharpScale) {
  struct Case {
    int w, h;
    OutputRect picture;
  };
  // A laptop in full screen, a 1080p screen, a whole factor, a small window.
  for (const Case& c : {Case{1366, 768, {171, 0, 1024, 768}}, Case{1920, 1080, {240, 0, 1440, 1080}},
                        Case{1280, 960, {0, 0, 1280, 960}}, Case{512, 400, {0, 8, 512, 384}}}) {
    Resize(c.w, c.h);
    const OutputRect p = PlacePicture(c.w, c.h, 640, 480, ScaleMode::kFill);
    EXPECT_EQ(p.x, c.picture.x) << c.w << "x" << c.h;
    EXPECT_EQ(p.y, c.picture.y) << c.w << "x" << c.h;
    EXPECT_EQ(p.w, c.picture.w) << c.w << "x" << c.h;
    EXPECT_EQ(p.h, c.picture.h) << c.w << "x" << c.h;
    EXPECT_EQ(Mismatches(p), 0) << c.w << "x" << c.h;
  }
}

TEST_F(SdlFillTest, PartialUpdatesAtASharpScaleGiveTheWholePicture) {
  Resize(1366, 768);
  const OutputRect p = PlacePicture(1366, 768, 640, 480, ScaleMode::kFill);
  MouseDriverShow();
  for (int step = 0; step < 12; ++step) {
    MouseDriverHostInput(Random(640), Random(480), 0);
    SetFillStyle(SolidFill, Random(16));
    const int x = Random(600), y = Random(440);
    Bar(x, y, x + Random(40), y + Random(40));
    display_->PresentNow();
    ASSERT_EQ(Mismatches(p), 0) << "step " << step;
  }
}

}  // namespace

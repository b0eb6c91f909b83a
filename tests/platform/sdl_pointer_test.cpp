// The window display maps host pointer positions to screen pixels with the window
// size in force when each event was queued, letterbox included.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/display.h"
#include "platform/graphics/graph.h"
#include "platform/pc/mouse_driver.h"
#include "sdl_window_fixture.h"
#include "support/headless_fixture.h"
#include "support/scoped_env.h"

namespace {

class SdlPointerTest : public SdlWindowTest {
 protected:
  void SetUp() override {
    SdlWindowTest::SetUp();
    if (window_ == nullptr) return;
    uint16_t buttons = 0;
    MouseDriverReset(buttons);
  }

  void Resize(int w, int h) {
    SDL_SetWindowSize(window_, w, h);
    int now_w = 0, now_h = 0;
    SDL_GetWindowSize(window_, &now_w, &now_h);
    ASSERT_EQ(now_w, w);
    ASSERT_EQ(now_h, h);
  }
  void Move(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(window_);
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
  }
  void Press(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(window_);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  void ExpectPointer(int x, int y, uint16_t buttons = 0) {
    PumpDisplay();
    uint16_t b = 0;
    int16_t column = -1, row = -1;
    MouseDriverGetState(b, column, row);
    EXPECT_EQ(column, x);
    EXPECT_EQ(row, y);
    EXPECT_EQ(b, buttons);
  }
};

TEST_F(SdlPointerTest, PositionsAreScreenPixelsAtAnyWindowSize) {
  Resize(640, 480);
  Move(123, 456);
  ExpectPointer(123, 456);
  Resize(1280, 960);
  Move(640, 480);
  ExpectPointer(320, 240);
  Move(1279, 959);
  ExpectPointer(639, 479);
}

TEST_F(SdlPointerTest, TheLetterboxClampsToThePictureEdge) {
  Resize(1920, 960);  // the picture is 1280 x 960 at x = 320
  Move(320 + 640, 480);
  ExpectPointer(320, 240);
  Move(10, 11);
  ExpectPointer(0, 5);
  Press(1919, 959);
  ExpectPointer(639, 479, 1);
  Resize(640, 1000);  // 640 x 480 at y = 260
  Move(100, 260 + 100);
  ExpectPointer(100, 100, 1);
}

// A fullscreen 1920 x 1080: the picture at scale 2, 1280 x 960 at (320, 60).
// With whole factors asked for (read when the window opens).
class SdlWholePointerTest : public SdlPointerTest {
 protected:
  ScopedEnv whole_{"QZLABY_SCALE", "whole"};
};

TEST_F(SdlWholePointerTest, AFullscreenLetterboxMapsAtTheIntegerScale) {
  Resize(1920, 1080);
  Move(320 + 640, 60 + 480);
  ExpectPointer(320, 240);
  Move(100, 500);
  ExpectPointer(0, 220);
  Move(1900, 1070);
  ExpectPointer(639, 479);
  Move(321, 61);
  ExpectPointer(0, 0);
}

// Filling the window: a laptop's full screen at 1.6x, a 1080p one at 2.25x.
TEST_F(SdlPointerTest, AFilledScreenMapsThroughTheSharpScale) {
  Resize(1366, 768);  // 1024 x 768 at x = 171
  Move(171 + 512, 384);
  ExpectPointer(320, 240);
  Move(171 + 1023, 767);
  ExpectPointer(639, 479);
  Move(171 + 8, 8);  // output pixel 8 is centred at 8.5 / 1.6 = 5.3
  ExpectPointer(5, 5);
  Move(50, 400);  // the letterbox
  ExpectPointer(0, 250);
  Resize(1920, 1080);  // 1440 x 1080 at x = 240
  Move(240 + 720, 540);
  ExpectPointer(320, 240);
  Move(240 + 9, 9);  // 9.5 / 2.25 = 4.2
  ExpectPointer(4, 4);
  Move(1919, 1079);
  ExpectPointer(639, 479);
}

TEST_F(SdlPointerTest, MotionQueuedBeforeAResizeKeepsTheSizeItHappenedAt) {
  Resize(1280, 960);
  Move(200, 100);
  Resize(640, 480);  // before the motion is taken from the queue
  ExpectPointer(100, 50);
  Move(200, 100);
  ExpectPointer(200, 100);
}

TEST_F(SdlPointerTest, APumpTakesAllInputQueuedBeforeIt) {
  Resize(640, 480);
  Move(10, 10);
  IdleWait();  // input is there: returns at once
  Move(20, 30);
  ExpectPointer(20, 30);
}

}  // namespace

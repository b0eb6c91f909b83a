/*
 * Brackets each window test with mouse and settings set-up and clean-up, and gives it blocking
 * polls for scripted input, painted backgrounds and pixel captures to compare.
 */
#include "windows_test_support.h"

#include "platform/display.h"
#include "platform/graphics/graph.h"
#include "platform/pc/mouse_driver.h"
#include "settings/record/settings_record.h"
#include "views/mouse.h"

void WindowsTest::SetUp() {
  HeadlessTest::SetUp();
  ResetSettings();
  DetectMouse();
  ResetMouseTracking();
  StartMouseEvents();
}

void WindowsTest::TearDown() {
  StopMouseEvents();
  ResetSettings();
  HeadlessTest::TearDown();
}

// Other mouse events are taken and dropped; with MouseSwapButtons set, a raw right press (8)
// arrives as a left one (2).
Event WindowsTest::NextLeftPress() {
  Event event;
  for (;;) {
    if (!GetMouseEvent(event)) IdleWait();  // waits only with nothing pending
    else if (event.Condition & mcLeftPressed) return event;
  }
}

Event WindowsTest::NextKey() {
  Event event;
  while (!GetKeyEvent(event)) IdleWait();
  return event;
}

std::vector<uint8_t> WindowsTest::Capture(int x1, int y1, int x2, int y2) const {
  std::vector<uint8_t> pixels;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) pixels.push_back(Pixel(x, y));
  return pixels;
}

void WindowsTest::PaintGrey() {
  // Bar draws relative to the viewport, so one left smaller by earlier drawing would shift and
  // clip the fill.
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  SetFillStyle(SolidFill, 7);
  Bar(0, 0, GetMaxX(), GetMaxY());
}

void WindowsTest::PaintPattern() {
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  // Colours stay within 0..15: pixel (2, 3) gives 14 + 9 + 1 = 24, so colour 8.
  for (int y = 0; y <= GetMaxY(); ++y)
    for (int x = 0; x <= GetMaxX(); ++x) PutPixel(x, y, (x * 7 + y * 3 + (x * y) % 5) % 16);
}

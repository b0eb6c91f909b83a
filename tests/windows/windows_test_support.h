#pragma once
// Helpers shared by the window tests: mouse set-up and taking scripted input.
#include <vector>

#include "support/headless_fixture.h"
#include "views/event.h"

class WindowsTest : public HeadlessTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Polls until a mouse event with a left press arrives (the script must hold one).
  Event NextLeftPress();
  // Polls until a key event arrives.
  Event NextKey();
  // The colours of an inclusive screen rectangle, row by row.
  std::vector<uint8_t> Capture(int x1, int y1, int x2, int y2) const;
  // Fills the screen with a pattern that differs from pixel to pixel.
  void PaintPattern();
  // Fills the screen with grey (7), the viewport the whole screen.
  void PaintGrey();
};

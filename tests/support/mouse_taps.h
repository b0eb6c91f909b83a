#pragma once
// Clicks whose press and release reach the mouse driver together, before the
// program looks: what a touchpad tap or `xdotool click` gives.
#include <cstdint>

#include "support/scripted_input.h"
#include "platform/pc/mouse_driver.h"

// The pointer moves to (x, y), then press and release arrive at once.
inline void Tap(HeadlessDisplay& display, int x, int y) {
  display.MouseMove(x, y);
  display.Call([x, y] {
    MouseDriverHostInput(x, y, 1);
    MouseDriverHostInput(x, y, 0);
  });
}

// Two taps at one spot, wait_ms apart: a quick double click.
inline void DoubleTap(HeadlessDisplay& display, int x, int y, uint32_t wait_ms) {
  Tap(display, x, y);
  display.Wait(wait_ms);
  Tap(display, x, y);
}

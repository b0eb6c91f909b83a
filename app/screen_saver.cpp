#include "app/screen_saver.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/pc/bios_keyboard.h"
#include "platform/pc/clock.h"
#include "platform/display.h"
#include "platform/graphics/graph.h"
#include "platform/pc/random.h"
#include "settings/record/settings_record.h"
#include "views/mouse.h"

namespace {

constexpr int kRingSize = 15;
constexpr double kSpeed = 15.0;
// The pause after a step as the settings dialog offers it; a value from the
// file outside this range is taken as the nearest bound.
constexpr unsigned kMaxSaverSpeed = 500;

// Input since the saver started: a key waiting, a button down, the pointer moved.
bool InputArrived() {
  return KeyPressed() || MouseButtons() != 0 || MouseX() != LastMouseX || MouseY() != LastMouseY;
}

// The pause after a step, ended early by input.
void StepPause(unsigned ms) {
  if (ms == 0) {
    StepDelay(0);
    return;
  }
  const uint64_t end = ClockMilliseconds() + ms;
  while (!InputArrived() && ClockMilliseconds() < end) {
    WakeIdleAt(end);
    IdleWait();
  }
}

// A direction between 0.5 and 1 radian past one of the four axes, 15 pixels a step.
void DrawVelocity(int16_t& dx, int16_t& dy) {
  const double quadrant = std::floor(RandomReal() * 4);
  const double theta = quadrant * std::numbers::pi / 2 + (RandomReal() / 2 + 0.5);
  dx = static_cast<int16_t>(std::round(std::cos(theta) * kSpeed));
  dy = static_cast<int16_t>(std::round(std::sin(theta) * kSpeed));
}

void Bounce(int16_t position, int limit, int16_t& velocity) {
  if (position < 0 || position > limit) velocity = static_cast<int16_t>(-velocity);
}

}  // namespace

int32_t LastActivity = 0;

int32_t Now() {
  uint16_t hours, minutes, seconds, hundredths;
  GetTime(hours, minutes, seconds, hundredths);
  return static_cast<int32_t>(hours) * 3600 + minutes * 60 + seconds;
}

bool SaverDue() {
  if (Settings.SaverEnabled == 0) return false;
  const int64_t elapsed = static_cast<int64_t>(Now()) - LastActivity;
  if (elapsed < static_cast<int64_t>(Settings.SaverDelay)) {
    // The idle wait that follows ends on the second the saver is due, unless
    // that second lies past midnight (the saver then waits for the next input).
    const int64_t due = static_cast<int64_t>(LastActivity) + Settings.SaverDelay;
    if (elapsed >= 0 && due < kSecondsPerDay) WakeIdleAtTimeOfDay(static_cast<uint32_t>(due) * 1000);
    return false;
  }
  ScreenSaver();
  // The input that ended it waits for the loop's next turn: no sleep before.
  WakeIdleAt(ClockMilliseconds());
  return true;
}

void ScreenSaver() {
  const int max_x = GetMaxX();
  const int max_y = GetMaxY();
  auto x1 = static_cast<int16_t>(Random(max_x));
  auto y1 = static_cast<int16_t>(Random(max_y));
  auto x2 = static_cast<int16_t>(Random(max_x));
  auto y2 = static_cast<int16_t>(Random(max_y));
  int i = 0;
  int16_t dx1, dy1, dx2, dy2;
  DrawVelocity(dx1, dy1);
  DrawVelocity(dx2, dy2);
  int16_t ring_x1[kRingSize], ring_y1[kRingSize], ring_x2[kRingSize], ring_y2[kRingSize];
  for (int k = 0; k < kRingSize; ++k) ring_x1[k] = ring_y1[k] = ring_x2[k] = ring_y2[k] = -1;

  SetViewPort(0, 0, max_x, max_y, true);
  HideMouse();
  ClearViewPort();
  LastMouseX = MouseX();
  LastMouseY = MouseY();
  SetColor(Settings.SaverColor);
  SetWriteMode(XORPut);
  for (;;) {
    if (++i == kRingSize) i = 0;
    const int old = (i + 1) % kRingSize;
    Bounce(x1, max_x, dx1);
    Bounce(y1, max_y, dy1);
    Bounce(x2, max_x, dx2);
    Bounce(y2, max_y, dy2);
    x1 = static_cast<int16_t>(x1 + dx1);
    y1 = static_cast<int16_t>(y1 + dy1);
    x2 = static_cast<int16_t>(x2 + dx2);
    y2 = static_cast<int16_t>(y2 + dy2);
    Line(x1, y1, x2, y2);
    Line(ring_x1[old], ring_y1[old], ring_x2[old], ring_y2[old]);
    ring_x1[i] = x1;
    ring_y1[i] = y1;
    ring_x2[i] = x2;
    ring_y2[i] = y2;
    StepPause(std::min<unsigned>(Settings.SaverSpeed, kMaxSaverSpeed));
    if (InputArrived()) break;
  }
  SetWriteMode(CopyPut);
  ClearViewPort();
  LastActivity = Now();
  ShowMouse();
}

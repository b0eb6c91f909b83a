/*
 * Keeps one mouse state that the program's driver calls and the host's input both work on. Host
 * input is clamped to the ranges, compared with the stored position and buttons to form an event
 * mask, stored, and then passed to the handler if it asked for one of those events. The pointer is
 * drawn separately, from a snapshot of the same state, into a picture the caller supplies. A
 * driver reset drops the handler and the ranges, so a program has to set them again afterwards.
 */
#include "platform/pc/mouse_driver.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics/screen.h"

namespace {

// The driver's own pointer after a reset: a plain arrow, hot spot at its tip.
constexpr uint16_t kDefaultCursor[32] = {
    // screen mask
    0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
    0x003F, 0x001F, 0x01FF, 0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC3F,
    // cursor mask
    0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
    0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000,
};

struct DriverState {
  bool installed = true;       // interrupt 33h vector set
  bool pointer_present = true;  // the display has a pointing device
  // Starts hidden: one show call brings it to 0.
  int counter = -1;            // 0 visible, below 0 hidden
  int16_t x = 0, y = 0;
  uint16_t buttons = 0;
  int16_t min_x = 0, max_x = 639, min_y = 0, max_y = 199;
  int16_t hot_x = 0, hot_y = 0;
  uint16_t masks[32] = {};
  uint16_t handler_mask = 0;
  MouseEventHandlerProc handler = nullptr;
  bool (*pending_probe)() = nullptr;
};

DriverState Boot() {
  DriverState s;
  std::memcpy(s.masks, kDefaultCursor, sizeof s.masks);
  return s;
}

DriverState state = Boot();

int16_t Clamp(int value, int16_t low, int16_t high) {
  return static_cast<int16_t>(std::clamp(value, static_cast<int>(low), static_cast<int>(high)));
}

}  // namespace

bool MouseVectorSet() { return state.installed; }

void MouseDriverSetInstalled(bool installed) { state.installed = installed; }

// Returns everything to its starting values except the pending probe, which is carried across.
void ResetMouseDriver() {
  bool (*probe)() = state.pending_probe;
  state = Boot();
  state.pending_probe = probe;
}

uint16_t MouseDriverReset(uint16_t& buttons) {
  if (!state.installed || !state.pointer_present) {
    buttons = 0;
    return 0;
  }
  const Screen& screen = TheScreen();
  // Without a screen size the range is that of 640 by 200: columns 0 to 639, rows 0 to 199,
  // pointer at 320, 100.
  const int width = screen.Width() > 0 ? screen.Width() : 640;
  const int height = screen.Height() > 0 ? screen.Height() : 200;
  state.counter = -1;
  state.min_x = 0;
  state.max_x = static_cast<int16_t>(width - 1);
  state.min_y = 0;
  state.max_y = static_cast<int16_t>(height - 1);
  state.x = static_cast<int16_t>(width / 2);
  state.y = static_cast<int16_t>(height / 2);
  state.hot_x = state.hot_y = 0;
  std::memcpy(state.masks, kDefaultCursor, sizeof state.masks);
  state.handler_mask = 0;
  state.handler = nullptr;
  buttons = 3;
  // 0xFFFF tells the caller that a driver answered; the early return above gives 0 instead.
  return 0xFFFF;
}

void MouseDriverShow() {
  // Hides nest but shows do not: two hides from 0 give -2 and need two shows, while extra shows
  // stay at 0.
  if (state.counter < 0) ++state.counter;
}

void MouseDriverHide() { --state.counter; }

int MouseDriverHideCounter() { return state.counter; }

void MouseDriverGetState(uint16_t& buttons, int16_t& column, int16_t& row) {
  buttons = state.buttons;
  column = state.x;
  row = state.y;
}

void MouseDriverSetColumnRange(int16_t min, int16_t max) {
  // std::clamp needs its lower bound first, so reversed limits are swapped before they are stored.
  if (min > max) std::swap(min, max);
  state.min_x = min;
  state.max_x = max;
  // A pointer outside the new range moves to its edge at once, without a call to the handler.
  state.x = Clamp(state.x, min, max);
}

void MouseDriverSetRowRange(int16_t min, int16_t max) {
  if (min > max) std::swap(min, max);
  state.min_y = min;
  state.max_y = max;
  state.y = Clamp(state.y, min, max);
}

void MouseDriverSetCursor(int16_t hot_x, int16_t hot_y, const uint16_t masks[32]) {
  state.hot_x = hot_x;
  state.hot_y = hot_y;
  std::memcpy(state.masks, masks, sizeof state.masks);
}

void MouseDriverSetHandler(uint16_t mask, MouseEventHandlerProc handler) {
  // A null handler or a zero mask clears both fields, so either one switches the events off.
  state.handler_mask = handler != nullptr ? mask : 0;
  state.handler = mask != 0 ? handler : nullptr;
}

void MouseDriverSetPendingProbe(bool (*pending)()) { state.pending_probe = pending; }

bool MouseDriverEventsPending() { return state.pending_probe != nullptr && state.pending_probe(); }

void MouseDriverSetPointerPresent(bool present) { state.pointer_present = present; }

void MouseDriverHostInput(int x, int y, uint16_t buttons) {
  if (!state.installed || !state.pointer_present) return;
  const int16_t column = Clamp(x, state.min_x, state.max_x);
  const int16_t row = Clamp(y, state.min_y, state.max_y);
  buttons &= 0x07;
  uint16_t mask = 0;
  if (column != state.x || row != state.y) mask |= mcMoved;
  // With the left button held (1) and left and right now reported (3), pressed is 2 and released
  // is 0, so only the right press is flagged.
  const uint16_t pressed = buttons & ~state.buttons;
  const uint16_t released = state.buttons & ~buttons;
  if (pressed & 1) mask |= mcLeftPressed;
  if (released & 1) mask |= mcLeftReleased;
  if (pressed & 2) mask |= mcRightPressed;
  if (released & 2) mask |= mcRightReleased;
  if (pressed & 4) mask |= mcMiddlePressed;
  if (released & 4) mask |= mcMiddleReleased;
  // Stored before the handler runs, so a handler that asks for the state gets the new position and
  // buttons.
  state.x = column;
  state.y = row;
  state.buttons = buttons;
  if (mask != 0 && state.handler != nullptr && (mask & state.handler_mask) != 0) {
    // The handler gets all the events found, including those its own mask did not ask for.
    state.handler(mask, buttons, column, row);
  }
}

MouseCursorImage MouseDriverCursor() {
  MouseCursorImage image{};
  image.visible = state.installed && state.pointer_present && state.counter >= 0;
  image.x = state.x;
  image.y = state.y;
  image.hot_x = state.hot_x;
  image.hot_y = state.hot_y;
  std::memcpy(image.masks, state.masks, sizeof image.masks);
  return image;
}

void DrawMouseCursor(uint32_t* rgb, int width, int height) {
  const MouseCursorImage image = MouseDriverCursor();
  if (!image.visible || rgb == nullptr) return;
  for (int row = 0; row < 16; ++row) {
    // The hot spot, not the image corner, lies on the pointer position. With x 3 and hot_x 8 the
    // image starts at column -5, and its first five columns are skipped.
    const int y = image.y - image.hot_y + row;
    if (y < 0 || y >= height) continue;
    for (int col = 0; col < 16; ++col) {
      const int x = image.x - image.hot_x + col;
      if (x < 0 || x >= width) continue;
      const uint16_t bit = static_cast<uint16_t>(0x8000 >> col);
      uint32_t& pixel = rgb[static_cast<size_t>(y) * width + x];
      // As the driver: (screen AND screen mask) XOR cursor mask.
      if (!(image.masks[row] & bit)) pixel = 0;
      // The two mask bits give four results: screen 1 with cursor 0 keeps the pixel, 0 with 0
      // makes it black, 0 with 1 white, and 1 with 1 inverts its colour.
      if (image.masks[16 + row] & bit) pixel ^= 0xFFFFFF;
    }
  }
}

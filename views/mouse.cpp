// The mouse driver interface: every driver call is skipped when no mouse was found.
#include "views/mouse.h"

#include "platform/pc/mouse_driver.h"
#include "settings/record/settings_record.h"

uint8_t MousePresent = 0;
MouseEventStackRecord MouseEventStack;
LatestMoveRecord LatestMove;
uint8_t LastCondition = 0;
int16_t LastMouseX = 0;
int16_t LastMouseY = 0;
uint8_t CurrentCursor = 0;

namespace {

constexpr uint16_t kButtonChanges = mcLeftPressed | mcLeftReleased | mcRightPressed | mcRightReleased;
constexpr uint16_t kAllConditions = 0xFFFF;
constexpr int kCursorShapeCount = sizeof MouseCursorShapes / sizeof MouseCursorShapes[0];

// Function 3: position and buttons; all 0 without a mouse.
MouseRawEvent DriverState() {
  MouseRawEvent state{0, 0, 0, 0};
  if (MousePresent) MouseDriverGetState(state.Buttons, state.X, state.Y);
  return state;
}

}  // namespace

void DetectMouse() {
  MousePresent = 0;
  if (!MouseVectorSet()) return;
  uint16_t buttons = 0;
  if (MouseDriverReset(buttons) != 0) MousePresent = static_cast<uint8_t>(buttons);
}

void ResetMouseTracking() {
  LastCondition = 0;
  LastMouseX = MouseX();
  LastMouseY = MouseY();
}

void ShowMouse() {
  if (MousePresent) MouseDriverShow();
}

void HideMouse() {
  if (MousePresent) MouseDriverHide();
}

int16_t MouseX() { return DriverState().X; }

int16_t MouseY() { return DriverState().Y; }

uint8_t MouseButtons() { return static_cast<uint8_t>(DriverState().Buttons); }

bool LeftButtonDown() {
  const uint8_t buttons = MouseButtons();
  return (Settings.MouseSwapButtons ? buttons & 2 : buttons & 1) != 0;
}

void SetMouseLimits(int x1, int y1, int x2, int y2) {
  if (!MousePresent) return;
  MouseDriverSetColumnRange(static_cast<int16_t>(x1), static_cast<int16_t>(x2));
  MouseDriverSetRowRange(static_cast<int16_t>(y1), static_cast<int16_t>(y2));
}

void SetMouseCursor(uint8_t index) {
  if (!MousePresent || index >= kCursorShapeCount) return;
  const MouseCursorShape& shape = MouseCursorShapes[index];
  MouseDriverSetCursor(static_cast<int16_t>(shape.HotX), static_cast<int16_t>(shape.HotY), shape.Masks);
  CurrentCursor = index;
}

void StartMouseEvents() {
  MouseEventStack.Count = 0;
  MouseEventStack.WritePosition = 0;
  LatestMove = LatestMoveRecord{};
  // The headless display hands out scripted pointer steps only once these are taken.
  MouseDriverSetPendingProbe(MouseEventPending);
  if (!MousePresent) return;
  uint16_t buttons;
  int16_t column, row;
  MouseDriverGetState(buttons, column, row);
  LatestMove.Buttons = static_cast<uint8_t>(buttons);
  LatestMove.X = column;
  LatestMove.Y = row;
  MouseDriverSetHandler(kAllConditions, MouseEventHandler);
  MouseDriverShow();
}

void StopMouseEvents() {
  if (MousePresent) {
    MouseDriverHide();
    MouseDriverSetHandler(0, nullptr);
  }
  MouseDriverSetPendingProbe(nullptr);
}

bool MouseEventPending() { return MouseEventStack.Count > 0 || LatestMove.Pending; }

// The driver calls the handler synchronously from the display pump, so nothing
// here races with the handler; the order of reads and updates is kept anyway.
void TakeMouseEvent(MouseRawEvent& raw) {
  if (MouseEventStack.Count > 0) {
    --MouseEventStack.Count;
    raw = MouseEventStack.Entries[MouseEventStack.Count];
    --MouseEventStack.WritePosition;
  } else if (LatestMove.Pending) {
    raw.Condition = LatestMove.Condition;
    raw.Buttons = LatestMove.Buttons;
    raw.X = LatestMove.X;
    raw.Y = LatestMove.Y;
    LatestMove.Pending = false;
  }
}

void MouseEventHandler(uint16_t mask, uint16_t buttons, int16_t column, int16_t row) {
  if ((mask & kButtonChanges) != 0 && MouseEventStack.Count < kMouseEventStackSize) {
    MouseEventStack.Entries[MouseEventStack.WritePosition] = MouseRawEvent{mask, buttons, column, row};
    ++MouseEventStack.WritePosition;
    ++MouseEventStack.Count;
    return;
  }
  // Movement, the middle button, or a full stack: only the latest is kept.
  LatestMove.Condition = static_cast<uint8_t>(mask);
  LatestMove.Buttons = static_cast<uint8_t>(buttons);
  LatestMove.X = column;
  LatestMove.Y = row;
  LatestMove.Pending = true;
}

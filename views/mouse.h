#pragma once
// The mouse driver interface: detection, pointer, event handler and its buffer.
#include <cstdint>

constexpr int kMouseEventStackSize = 16;

struct MouseRawEvent {
  uint16_t Condition;
  uint16_t Buttons;
  int16_t X;
  int16_t Y;
};

struct MouseEventStackRecord {
  MouseRawEvent Entries[kMouseEventStackSize];
  int Count = 0;
  int WritePosition = 0;
};

struct LatestMoveRecord {
  uint8_t Condition = 0;
  uint8_t Buttons = 0;
  int16_t X = 0;
  int16_t Y = 0;
  bool Pending = false;
};

extern uint8_t MousePresent;  // button count; 0 = no mouse
extern MouseEventStackRecord MouseEventStack;
extern LatestMoveRecord LatestMove;
extern uint8_t LastCondition;
extern int16_t LastMouseX;
extern int16_t LastMouseY;
extern uint8_t CurrentCursor;

struct MouseCursorShape {
  uint16_t HotX;
  uint16_t HotY;
  uint16_t Masks[32];  // 16 screen-mask words, then 16 cursor-mask words
};
// 0 arrow, 1 pen, 2 hand, 3 hourglass.
extern const MouseCursorShape MouseCursorShapes[4];

void DetectMouse();
void ResetMouseTracking();
void ShowMouse();
void HideMouse();
int16_t MouseX();
int16_t MouseY();
uint8_t MouseButtons();
// The left button as the user holds it, with swapped buttons taken into account.
bool LeftButtonDown();
void SetMouseLimits(int x1, int y1, int x2, int y2);
void SetMouseCursor(uint8_t index);
void StartMouseEvents();
void StopMouseEvents();
bool MouseEventPending();
void TakeMouseEvent(MouseRawEvent& raw);
// The handler installed with function 0Ch.
void MouseEventHandler(uint16_t mask, uint16_t buttons, int16_t column, int16_t row);

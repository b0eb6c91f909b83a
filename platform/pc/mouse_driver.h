#pragma once
// The mouse driver (interrupt 33h) stand-in. The displays feed it host pointer
// state; it calls the registered event handler for every change, as the driver would.
#include <cstdint>

// Condition mask bits, as delivered to a function 0Ch handler.
constexpr uint16_t mcMoved = 0x01;
constexpr uint16_t mcLeftPressed = 0x02;
constexpr uint16_t mcLeftReleased = 0x04;
constexpr uint16_t mcRightPressed = 0x08;
constexpr uint16_t mcRightReleased = 0x10;
constexpr uint16_t mcMiddlePressed = 0x20;
constexpr uint16_t mcMiddleReleased = 0x40;

using MouseEventHandlerProc = void (*)(uint16_t mask, uint16_t buttons, int16_t column, int16_t row);

// Whether the interrupt 33h vector is set (a driver is loaded).
bool MouseVectorSet();
// Tests: loads or removes the driver (loaded by default).
void MouseDriverSetInstalled(bool installed);
// Tests: the driver as after boot (installed, a pointer present, no button held,
// no handler, pointer hidden); the pending probe stays.
void ResetMouseDriver();
// Function 0: reset. Returns the status (0xFFFF installed, 0 not) and the button count;
// 0 buttons when the display has no pointer. Hides the pointer (counter -1).
uint16_t MouseDriverReset(uint16_t& buttons);
void MouseDriverShow();  // function 1
void MouseDriverHide();  // function 2
// The show/hide counter: 0 visible, below 0 hidden.
int MouseDriverHideCounter();
void MouseDriverGetState(uint16_t& buttons, int16_t& column, int16_t& row);  // function 3
void MouseDriverSetColumnRange(int16_t min, int16_t max);  // function 7
void MouseDriverSetRowRange(int16_t min, int16_t max);     // function 8
// Function 9: hot spot and 16 screen-mask words then 16 cursor-mask words.
void MouseDriverSetCursor(int16_t hot_x, int16_t hot_y, const uint16_t masks[32]);
// Function 0Ch: handler for the conditions in mask; mask 0 / nullptr removes it.
void MouseDriverSetHandler(uint16_t mask, MouseEventHandlerProc handler);

// The event unit tells the driver how to ask whether it still holds events that
// the program has not taken (the headless display delivers scripted input only then).
void MouseDriverSetPendingProbe(bool (*pending)());
bool MouseDriverEventsPending();

// Display side.
void MouseDriverSetPointerPresent(bool present);
// New host pointer state in screen pixels; clamped to the limits.
void MouseDriverHostInput(int x, int y, uint16_t buttons);

struct MouseCursorImage {
  bool visible;
  int x, y;          // position
  int hot_x, hot_y;  // hot spot
  uint16_t masks[32];
};
MouseCursorImage MouseDriverCursor();
// Paints the pointer onto an RGB picture of the screen (0xRRGGBB per pixel).
void DrawMouseCursor(uint32_t* rgb, int width, int height);

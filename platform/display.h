#pragma once
// What a display does for the PC stand-in: show the screen, bring host input into
// the BIOS keyboard buffer and the mouse driver, and wait for input.
#include <cstdint>
#include <memory>
#include <string_view>

class Display {
 public:
  virtual ~Display() = default;
  virtual const char* Name() const = 0;
  // Opens for a screen of this size; false when no such display can be opened.
  virtual bool Open(int width, int height) = 0;
  virtual void Close() = 0;
  // Moves pending host input into the keyboard buffer and the mouse driver and
  // presents the screen when it changed (at most once per display frame).
  virtual void Pump() = 0;
  // Waits up to ms milliseconds for host input (or until a scripted step is due).
  virtual void WaitForInput(int ms) = 0;
  // Whether the display has a pointing device.
  virtual bool HasPointer() const = 0;
};

// The open display, or nullptr before InitGraph and after CloseGraph.
Display* CurrentDisplay();

// Gives the display a chance to pump; a no-op without one. Every poll of the
// keyboard or the mouse, every delay and every button read calls it.
void PumpDisplay();
// A poll found nothing: wait briefly for input so that polling loops cost no CPU.
void IdleWait();

// Used by the graphics device: the display drivers "HEADLESS" and "WINDOW".
// The index of a driver by name (case-insensitive, ".BGI" optional), or -1 when
// there is none.
int FindDisplayDriver(std::string_view name);
// Opens the driver's display as the current one; false when it cannot be opened.
bool OpenDisplay(int index, int width, int height);
// Closes and ends the current display, if any.
void CloseDisplay();

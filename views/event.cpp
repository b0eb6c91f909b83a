// Event records, keyboard and mouse polling, Alt key codes.
#include "views/event.h"

#include "platform/pc/bios_keyboard.h"
#include "platform/pc/mouse_driver.h"
#include "platform/display.h"
#include "settings/record/settings_record.h"
#include "views/mouse.h"

const uint8_t AltLetterTable[35] = {
    'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P',  // 10h..19h
    0,   0,   0,   0,                                  // 1Ah..1Dh
    'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L',       // 1Eh..26h
    0,   0,   0,   0,   0,                             // 27h..2Bh
    'Z', 'X', 'C', 'V', 'B', 'N', 'M',                 // 2Ch..32h
};

const uint8_t kAltDigitTable[12] = {'1', '2', '3', '4', '5', '6',
                                   '7', '8', '9', '0', '-', '='};  // 78h..83h

namespace {

constexpr uint16_t kFirstLetterScan = 0x10;
constexpr uint16_t kFirstDigitScan = 0x78;

// Left press/release (bits 1-2) change places with right press/release (bits 3-4).
uint8_t SwapConditionButtons(uint8_t condition) {
  return static_cast<uint8_t>((condition & ~0x1E) | ((condition & 0x06) << 2) |
                              ((condition & 0x18) >> 2));
}

uint8_t SwapHeldButtons(uint8_t buttons) {
  return static_cast<uint8_t>((buttons & ~0x03) | ((buttons & 0x01) << 1) |
                              ((buttons & 0x02) >> 1));
}

// A release taken before its own press: both came together (a tap) and the stack
// gives the latest first. What it leaves for the next double click waits for that press.
struct ReleaseAhead {
  bool Pending = false;
  uint8_t Condition = 0;
  int16_t X = 0, Y = 0;
};
ReleaseAhead release_ahead;

constexpr uint16_t kReleases = mcLeftReleased | mcRightReleased;

// The release's press still waits in the stack, just beneath it.
bool PressStillWaiting(uint16_t release) {
  if ((release & kReleases) == 0 || MouseEventStack.Count == 0) return false;
  const MouseRawEvent& beneath = MouseEventStack.Entries[MouseEventStack.Count - 1];
  return (beneath.Condition & ((release & kReleases) >> 1)) != 0;
}

}  // namespace

void ClearEvent(Event& event) {
  event.Handled = 1;
  event.Kind = evNothing;
}

void PutCommand(Event& event, uint16_t command) {
  event.Handled = 1;
  event.Kind = evCommand;
  event.Command = command;
}

bool GetKeyEvent(Event& event) {
  event.Handled = 0;
  if (BiosKeyWaiting()) {
    event.Kind = evKey;
    event.KeyCode = BiosReadKey();
    return true;
  }
  event.Kind = evNothing;
  event.KeyCode = 0;
  return false;
}

bool GetMouseEvent(Event& event) {
  PumpDisplay();
  event.Handled = 0;
  if (!MouseEventPending()) {
    event.Kind = evNothing;
    return false;
  }
  MouseRawEvent raw{};
  TakeMouseEvent(raw);
  const bool ahead = PressStillWaiting(raw.Condition);
  event.Kind = evMouse;
  event.X = raw.X;
  event.Y = raw.Y;
  event.Condition = static_cast<uint8_t>(raw.Condition);
  event.Buttons = MouseButtons();
  if (Settings.MouseSwapButtons) {
    event.Condition = SwapConditionButtons(event.Condition);
    event.Buttons = SwapHeldButtons(event.Buttons);
  }
  if (ahead) {
    // A tap's release is no click of its own: the press taken next must not be
    // taken for the second click of a double click.
    event.Double = 0;
    release_ahead = {true, event.Condition, event.X, event.Y};
    return true;
  }
  // The press that follows the release of the same button, without movement.
  event.Double = (LastCondition >> 1) == event.Condition && event.X == LastMouseX &&
                 event.Y == LastMouseY;
  LastCondition = event.Double ? 0 : event.Condition;
  LastMouseX = event.X;
  LastMouseY = event.Y;
  if (release_ahead.Pending && (event.Condition & (release_ahead.Condition >> 1)) != 0) {
    // The press of a tap: its release, taken first, now follows it.
    LastCondition = release_ahead.Condition;
    LastMouseX = release_ahead.X;
    LastMouseY = release_ahead.Y;
  }
  release_ahead.Pending = false;  // it belongs to the very next event only
  return true;
}

uint16_t AltKeyCode(uint8_t character) {
  if (character == 0) return 0;
  if (character == 0xF0) return 0x0102;
  if (character >= 'a' && character <= 'z') character = static_cast<uint8_t>(character - 'a' + 'A');
  for (uint16_t i = 0; i < sizeof AltLetterTable; ++i)
    if (AltLetterTable[i] == character) return static_cast<uint16_t>((kFirstLetterScan + i) << 8);
  for (uint16_t i = 0; i < sizeof kAltDigitTable; ++i)
    if (kAltDigitTable[i] == character) return static_cast<uint16_t>((kFirstDigitScan + i) << 8);
  return 0;
}

bool PointInRect(int x, int y, int x1, int y1, int x2, int y2) {
  return x1 <= x && x < x2 && y1 <= y && y < y2;
}

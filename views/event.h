#pragma once
// The event record, commands, messages and key codes.
#include <cstdint>

constexpr uint8_t evNothing = 0;
constexpr uint8_t evMouse = 1;
constexpr uint8_t evKey = 2;
constexpr uint8_t evCommand = 3;
constexpr uint8_t evMessage = 4;

struct Event {
  uint8_t Handled = 0;
  uint8_t Kind = evNothing;
  uint16_t KeyCode = 0;   // evKey
  uint16_t Command = 0;   // evCommand
  uint16_t Message = 0;   // evMessage
  void* Info = nullptr;   // evMessage
  uint8_t Condition = 0;  // evMouse
  uint8_t Buttons = 0;
  uint8_t Double = 0;
  int16_t X = 0;
  int16_t Y = 0;
};

// Standard commands.
constexpr uint16_t cmdQuit = 1;
constexpr uint16_t cmdClose = 3;
constexpr uint16_t cmdHelp = 5;
constexpr uint16_t cmdOk = 10;
constexpr uint16_t cmdCancel = 11;
constexpr uint16_t cmdYes = 12;
constexpr uint16_t cmdNo = 13;
constexpr uint16_t cmdAbort = 14;
constexpr uint16_t cmdRetry = 15;
constexpr uint16_t cmdIgnore = 16;
constexpr uint16_t cmdModify = 17;
constexpr uint16_t cmdNew = 18;

// Standard messages.
constexpr uint16_t msgSelect = 2;
constexpr uint16_t msgLocate = 4;
constexpr uint16_t msgScrollBarChanged = 20;
constexpr uint16_t msgListItemChosen = 21;
constexpr uint16_t msgListSelectionChanged = 22;
constexpr uint16_t msgComboChanged = 23;
constexpr uint16_t msgCheckBoxToggled = 24;
constexpr uint16_t msgSpinChanged = 25;

// Key codes (BIOS: scan code high, character low).
constexpr uint16_t kbEsc = 0x011B;
constexpr uint16_t kbEnter = 0x1C0D;
constexpr uint16_t kbSpace = 0x3920;
constexpr uint16_t kbBackspace = 0x0E08;
constexpr uint16_t kbCtrlBackspace = 0x0E7F;
constexpr uint16_t kbTab = 0x0F09;
constexpr uint16_t kbShiftTab = 0x0F00;
constexpr uint16_t kbF1 = 0x3B00;
constexpr uint16_t kbF6 = 0x4000;
constexpr uint16_t kbShiftF6 = 0x5900;
constexpr uint16_t kbF10 = 0x4400;
constexpr uint16_t kbAltF4 = 0x6B00;
constexpr uint16_t kbAltX = 0x2D00;
constexpr uint16_t kbHome = 0x4700;
constexpr uint16_t kbUp = 0x4800;
constexpr uint16_t kbPgUp = 0x4900;
constexpr uint16_t kbLeft = 0x4B00;
constexpr uint16_t kbRight = 0x4D00;
constexpr uint16_t kbEnd = 0x4F00;
constexpr uint16_t kbDown = 0x5000;
constexpr uint16_t kbPgDn = 0x5100;
constexpr uint16_t kbIns = 0x5200;
constexpr uint16_t kbDel = 0x5300;
constexpr uint16_t kbCtrlLeft = 0x7300;
constexpr uint16_t kbCtrlRight = 0x7400;
constexpr uint16_t kbCtrlPgDn = 0x7600;
constexpr uint16_t kbCtrlPgUp = 0x8400;

void ClearEvent(Event& event);
void PutCommand(Event& event, uint16_t command);

// Never wait; true when an event was read.
bool GetKeyEvent(Event& event);
bool GetMouseEvent(Event& event);

// The key code that Alt plus this character produces, or 0.
uint16_t AltKeyCode(uint8_t character);
extern const uint8_t AltLetterTable[35];  // scan codes 10h..32h
extern const uint8_t kAltDigitTable[12];   // scan codes 78h..83h

// x1 <= x < x2 and y1 <= y < y2.
bool PointInRect(int x, int y, int x1, int y1, int x2, int y2);

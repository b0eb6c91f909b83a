#pragma once
// What a player's keys and gamepads give, the same in the window and in the
// page: one table for both backends' translation tests. Keys are named by the
// USB HID usage of their position (SDL's scancodes and the page's codes alike),
// gamepad buttons by SDL's number and by the browser's standard index.
#include <cstdint>

#include "platform/pc/bios_keyboard.h"

namespace input_cases {

constexpr uint16_t kUp = 0x4800, kDown = 0x5000, kLeft = 0x4B00, kRight = 0x4D00;

// A key pressed with the modifiers held and the text it types (UTF-8, empty
// for none; none comes with Ctrl or Alt), and what the BIOS then holds.
struct KeyCase {
  const char* name;
  int usage;
  const char* text;
  bool shift, ctrl, alt;
  uint16_t key;  // 0: nothing typed
  uint8_t flags;
  // The text is the key's own character on a layout other than the US one
  // (the page's key events carry it; the window's offscreen keymap is the US one).
  bool other_layout = false;
};

inline constexpr KeyCase kKeyCases[] = {
    {"a", 4, "a", false, false, false, 0x1E61, 0},
    {"Shift+a", 4, "A", true, false, false, 0x1E41, kShiftLeft},
    {"Ctrl+a", 4, "a", false, true, false, 0x1E01, kShiftCtrl},
    {"Alt+X", 27, "x", false, false, true, 0x2D00, kShiftAlt},
    {"the key of 2 giving \xC3\xA9", 31, "\xC3\xA9", false, false, false, 0x0382, 0, true},
    {"Shift+the key of 2 giving 2", 31, "2", true, false, false, 0x0332, kShiftLeft, true},
    {"Entr\xC3\xA9" "e", 40, "", false, false, false, 0x1C0D, 0},
    {"\xC3\x89" "chap", 41, "", false, false, false, 0x011B, 0},
    {"Tab", 43, "", false, false, false, 0x0F09, 0},
    {"F1", 58, "", false, false, false, 0x3B00, 0},
    {"F10", 67, "", false, false, false, 0x4400, 0},
    {"\xE2\x86\x91", 82, "", false, false, false, kUp, 0},
    {"Shift+\xE2\x86\x92", 79, "", true, false, false, kRight, kShiftLeft},
    {"F5 alone", 62, "", false, false, false, 0x3F00, 0},
    {"Ctrl+Alt+F5", 62, "", false, true, true, 0x6C00, kShiftCtrl | kShiftAlt},
    {"\xE2\x82\xAC, not in the code page", 8, "\xE2\x82\xAC", false, false, false, 0, 0},
};

// A gamepad button and the key it types once at its press (0: none; a
// shoulder's BIOS shift flag instead, held for the walking keys), and whether
// it walks (repeats while held).
struct PadButtonCase {
  const char* name;
  int sdl;
  int web;
  uint16_t key;
  bool walks;
  uint8_t shift;
};

inline constexpr PadButtonCase kPadButtonCases[] = {
    {"A", 0, 0, 0x1C0D, false, 0},  // Entrée
    {"B", 1, 1, 0x011B, false, 0},  // Échap
    {"X", 2, 2, 0x0F09, false, 0},  // Tab
    {"Y", 3, 3, 0x3B00, false, 0},  // F1
    {"Start", 6, 9, 0x4400, false, 0},  // F10
    {"Back", 4, 8, 0x2D00, false, 0},  // Alt+X
    {"Haut", 11, 12, kUp, true, 0},  // ↑
    {"Bas", 12, 13, kDown, true, 0},  // ↓
    {"Gauche", 13, 14, kLeft, true, 0},  // ←
    {"Droite", 14, 15, kRight, true, 0},  // →
    {"LB", 9, 4, 0, false, kShiftLeft},  // Shift for the d-pad
    {"RB", 10, 5, 0, false, kShiftRight},
};

// Buttons outside the map: SDL's guide and stick presses, the browser's
// triggers, stick presses and home button.
inline constexpr int kSdlButtonsOutside[] = {5, 7, 8};
inline constexpr int kWebButtonsOutside[] = {6, 7, 10, 11, 16};

// The left stick at (x, y) in thousandths of its travel, y down, and the
// arrow its walk types at once (0: inside the dead zone).
struct StickCase {
  int x, y;
  uint16_t key;
};

inline constexpr StickCase kStickCases[] = {
    {300, 0, 0},     {-480, 480, 0},   {-920, 0, kLeft}, {1000, 0, kRight}, {0, -600, kUp},
    {0, 1000, kDown}, {700, 400, kRight}, {400, -700, kUp}, {-520, 100, kLeft},
};

}  // namespace input_cases

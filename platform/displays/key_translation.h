#pragma once
// Host keys to BIOS key codes, as a PC's BIOS reports them.
#include <cstdint>

struct HostKey {
  int scancode;    // physical key position (USB HID usage, as SDL scancodes)
  uint32_t text;   // the character the user's layout gives (Unicode), 0 if none
  bool shift, ctrl, alt;
};

// 0 when the key gives no BIOS code.
uint16_t TranslateKey(const HostKey& key);
// The BIOS code of a plain code page 437 character as typed (with a plausible scan code).
uint16_t KeyCodeForChar(uint8_t cp437);

#pragma once
// The BIOS keyboard buffer: 15 key codes (scan code high, code page 437 char low).
#include <cstdint>

constexpr int kKeyBufferSize = 15;

// Interrupt 16h function 1: is a key waiting (pumps the display first).
bool BiosKeyWaiting();
// Interrupt 16h function 0: reads the next key, waiting for one if needed.
uint16_t BiosReadKey();
// Filled by the displays; false (key dropped) when the buffer is full.
bool BiosStoreKey(uint16_t code);
void BiosClearKeys();
// Keys in the buffer, without pumping the display.
int BiosKeyCount();
// The shift flags (the BIOS data area's byte at 40h:17h): bits for the right
// and left Shift, Ctrl and Alt.
constexpr uint8_t kShiftRight = 0x01;
constexpr uint8_t kShiftLeft = 0x02;
constexpr uint8_t kShiftCtrl = 0x04;
constexpr uint8_t kShiftAlt = 0x08;
// Interrupt 16h function 2: the shift flags as the last key typed left them
// (a host reports its modifiers with its keys, not on their own).
uint8_t BiosShiftFlags();
// Filled by the displays with each key.
void BiosSetShiftFlags(uint8_t flags);
// The console library's KeyPressed.
bool KeyPressed();

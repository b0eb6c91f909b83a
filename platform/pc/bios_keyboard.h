#pragma once
// The BIOS keyboard buffer: 15 key codes (scan code high, code page 437 char low).
#include <cstdint>

constexpr int KeyBufferSize = 15;

// Interrupt 16h function 1: is a key waiting (pumps the display first).
bool BiosKeyWaiting();
// Interrupt 16h function 0: reads the next key, waiting for one if needed.
uint16_t BiosReadKey();
// Filled by the displays; false (key dropped) when the buffer is full.
bool BiosStoreKey(uint16_t code);
void BiosClearKeys();
// Keys in the buffer, without pumping the display.
int BiosKeyCount();
// The console library's KeyPressed.
bool KeyPressed();

#pragma once
// Small shared routines: number text, minimum and maximum, block copy, standard
// output and the signal tone.
#include <cstdint>
#include <string>
#include <string_view>

// Decimal text right-aligned with blanks to width (0 adds none).
std::string IntToStr(int32_t value, uint8_t width);
int16_t Max(int16_t a, int16_t b);
int16_t Min(int16_t a, int16_t b);
uint8_t MaxByte(uint8_t a, uint8_t b);
uint16_t MaxWord(uint16_t a, uint16_t b);
// Copies count bytes; safe when the blocks overlap.
void MoveBytes(const void* source, void* destination, uint16_t count);
// Writes code page 437 text to standard output, adding nothing.
void WriteStdout(std::string_view text);
// 100 Hz for 100 ms, 50 Hz for 150 ms, then silence.
void SignalTone();

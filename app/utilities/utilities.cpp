// Number text, minimum and maximum, block copy, standard output, the signal tone.
#include "app/utilities/utilities.h"

#include <cstring>

#include "platform/pc/clock.h"
#include "platform/pc/dos.h"
#include "platform/pc/speaker.h"

std::string IntToStr(int32_t value, uint8_t width) {
  std::string text = std::to_string(value);
  // IntToStr(-5, 4) puts two blanks before "-5"; text already as wide as width is kept whole, so
  // the result can be longer than width.
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

int16_t Max(int16_t a, int16_t b) { return a > b ? a : b; }
int16_t Min(int16_t a, int16_t b) { return a < b ? a : b; }
uint8_t MaxByte(uint8_t a, uint8_t b) { return a > b ? a : b; }
uint16_t MaxWord(uint16_t a, uint16_t b) { return a > b ? a : b; }

void MoveBytes(const void* source, void* destination, uint16_t count) {
  // With nothing to copy the pointers are not used, so they may be null here, which memmove itself
  // does not allow.
  if (count == 0) return;
  std::memmove(destination, source, count);
}

void WriteStdout(std::string_view text) { WriteStandardOutput(text); }

void SignalTone() {
  Sound(100);
  Delay(100);
  Sound(50);
  Delay(150);
  NoSound();
}

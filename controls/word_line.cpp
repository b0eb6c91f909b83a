/*
 * Copies a 16-bit number between the entry line and a record, bytewise, so the record needs no
 * alignment.
 */
#include "controls/word_line.h"

#include <cstring>

#include "app/utilities/utilities.h"

WordLine::WordLine(int16_t x, int16_t y, uint16_t help_context)
    : NumericLine(x, y, 5, 65535, help_context) {}

uint16_t WordLine::DataSize() { return 2; }

void WordLine::SetData(const void* record) {
  uint16_t value;
  std::memcpy(&value, record, sizeof value);
  ShowNumber(value);
}

void WordLine::GetData(void* record) {
  auto value = static_cast<uint16_t>(TypedValue());
  if (RangeOn) {
    // A number raised to the minimum is shown again before it is stored.
    value = MaxWord(value, static_cast<uint16_t>(Minimum));
    SetData(&value);
  }
  std::memcpy(record, &value, sizeof value);
}

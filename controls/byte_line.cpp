/*
 * Exchanges the number of a numeric line with a one-byte record, raising it to the minimum on the
 * way out when RangeOn is set.
 */
#include "controls/byte_line.h"

#include "app/utilities/utilities.h"

ByteLine::ByteLine(int16_t x, int16_t y, uint16_t help_context)
    : NumericLine(x, y, 3, 255, help_context) {}

uint16_t ByteLine::DataSize() { return 1; }

void ByteLine::SetData(const void* record) {
  ShowNumber(*static_cast<const uint8_t*>(record));
}

void ByteLine::GetData(void* record) {
  auto value = static_cast<uint8_t>(TypedValue());
  if (RangeOn) {
    value = MaxByte(value, static_cast<uint8_t>(Minimum));
    // Shows the raised value, so the line and the record agree.
    SetData(&value);
  }
  *static_cast<uint8_t*>(record) = value;
}

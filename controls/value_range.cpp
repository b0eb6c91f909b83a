/*
 * Fixes the bounds before clamping: 5 in 10..3 becomes 10 in 10..10.
 */
#include "controls/value_range.h"

#include "app/utilities/utilities.h"

void ValueRange::StoreRange(int16_t value, int16_t minimum, int16_t maximum) {
  Minimum = minimum;
  Maximum = Max(maximum, minimum);
  Value = Min(Max(value, Minimum), Maximum);
}

#pragma once
// A 16-bit value kept within a range, with the two steps that move it: what a
// scroll bar and a spin box hold, under the same names.
#include <cstdint>

struct ValueRange {
  int16_t Value = 0;
  int16_t Minimum = 0;
  int16_t Maximum = 0;
  int16_t PageStep = 1;   // page keys and page areas
  int16_t ArrowStep = 1;  // arrow keys and arrow buttons

 protected:
  // Maximum := the greater of maximum and minimum; Value := value kept within them.
  void StoreRange(int16_t value, int16_t minimum, int16_t maximum);
};

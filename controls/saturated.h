#pragma once
// A 32-bit result brought within the 16 bits that a control's value holds.
#include <algorithm>
#include <cstdint>

inline int16_t Saturated(int32_t value) {
  return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

#pragma once
// The graphics device's 8 x 8 bitmap font, one byte per row, most significant bit
// leftmost, indexed by code page 437 character. Generated from data/font8x8.txt.
#include <cstdint>

extern const uint8_t kFont8x8[256][8];

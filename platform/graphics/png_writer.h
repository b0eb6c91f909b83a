#pragma once
// PNG files of 0xRRGGBB pictures, with or without transparency.
#include <cstdint>
#include <string>

// Writes width x height pixels, row after row, as an 8-bit RGB PNG file; false
// when the file cannot be written.
bool WritePng(const std::string& path, const uint32_t* rgb, int width, int height);
// The same into a file already open for writing, as a descriptor that it takes
// over and closes; false when the file cannot be written (what was written stays).
bool WritePngTo(int fd, const uint32_t* rgb, int width, int height);
// The same with each pixel's opacity in its top byte (0xAARRGGBB), as an 8-bit
// RGBA file.
bool WritePngWithAlpha(const std::string& path, const uint32_t* argb, int width, int height);

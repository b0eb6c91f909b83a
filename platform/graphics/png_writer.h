#pragma once
// PNG files of 0xRRGGBB pictures.
#include <cstdint>
#include <string>

// Writes width x height pixels, row after row, as an 8-bit RGB PNG file; false
// when the file cannot be written.
bool WritePng(const std::string& path, const uint32_t* rgb, int width, int height);

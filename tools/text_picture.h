#pragma once
// The tools' text pictures: 32 lines of 32 characters, one per pixel, "." for the
// picture's background and a hexadecimal digit for a palette colour; lines
// starting with "#" are comments.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

constexpr int kPictureSide = 32;

// The colour a character stands for, `dot` for "."; -1 for any other character.
inline int PictureColour(char c, uint8_t dot) {
  if (c == '.') return dot;
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads the picture's 32 x 32 colours, row after row, into pixels; false with
// `error` naming the file (and the line, where one is wrong).
inline bool ReadTextPicture(const std::string& path, uint8_t dot, std::vector<uint8_t>& pixels, std::string& error) {
  constexpr size_t kPixels = size_t(kPictureSide) * kPictureSide;
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  pixels.clear();
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::string where = path + ":" + std::to_string(number) + ": ";
    if (line.size() != size_t(kPictureSide)) {
      error = where + "a row must have 32 pixels";
      return false;
    }
    if (pixels.size() == kPixels) {
      error = where + "a picture must have 32 rows";
      return false;
    }
    for (char c : line) {
      const int colour = PictureColour(c, dot);
      if (colour < 0) {
        error = where + "unknown colour '" + c + "'";
        return false;
      }
      pixels.push_back(static_cast<uint8_t>(colour));
    }
  }
  if (pixels.size() != kPixels) {
    error = path + ": a picture must have 32 rows";
    return false;
  }
  return true;
}

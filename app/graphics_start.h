#pragma once
// The switch into graphics at application start-up, honouring BGIDRIV. Every
// failure writes its French text to standard output and ends with exit code 1.
#include <cstdint>
#include <string_view>

struct ScreenExtent {
  int16_t MaxX;
  int16_t MaxY;
};

// Starts graphics and answers the greatest coordinates of the screen.
ScreenExtent StartGraphics();

// The parts of a BGIDRIV value "directory/driver;mode"; the directory ends at
// the last "/" or "\".
struct DriverChoice {
  std::string_view Path;  // directory with its final "/" or "\", or empty
  std::string_view Name;
  int Mode = 0;
};
DriverChoice SplitDriverValue(std::string_view value);
// A decimal integer with optional sign in the 16-bit range; anything else gives 0.
int ModeFromText(std::string_view text);

#pragma once
// The time taken as the win message shows it: 2'5" or 42". The seconds are the
// maze's clock, never negative: it counts across midnight.
#include <cstdint>
#include <string>

std::string FormatDuration(int32_t seconds);

/*
 * Drops zero minutes but keeps zero seconds: 60 gives 1'0".
 */
#include "game/format_duration.h"

std::string FormatDuration(int32_t seconds) {
  const int32_t minutes = seconds / 60;
  std::string text;
  if (minutes > 0) text = std::to_string(minutes) + "'";
  return text + std::to_string(seconds % 60) + "\"";
}

#include "game/maze_clock.h"

#include <cstdio>

#include "platform/pc/clock.h"

void MazeClock::Start(int32_t now) {
  started_ = true;
  start_ = now;
  stopped_at_ = -1;
}

void MazeClock::Stop(int32_t now) {
  if (Running()) stopped_at_ = now;
}

int32_t MazeClock::Seconds(int32_t now) const {
  if (!started_) return 0;
  int32_t played = (stopped_at_ >= 0 ? stopped_at_ : now) - start_;
  if (played < 0) played += SecondsPerDay;  // across midnight
  return played;
}

std::string FormatClock(int32_t seconds) {
  if (seconds < 0) seconds = 0;
  char text[32];
  if (seconds >= 3600) {
    std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  } else {
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
  }
  return text;
}

std::string MazeStatusText(int width, int height, int32_t seconds) {
  return "Labyrinthe — " + std::to_string(width) + " × " + std::to_string(height) + " — " + FormatClock(seconds);
}

/*
 * Measures played time from a start time and the moments of stopping and pausing, with -1 meaning
 * that no stop or pause is in force, and formats it for display. The caller passes in the current
 * time.
 */
#include "game/maze_clock.h"

#include <cstdio>

#include "platform/pc/clock.h"

void MazeClock::Start(int32_t now) {
  started_ = true;
  start_ = now;
  stopped_at_ = -1;
  paused_at_ = -1;
  paused_ = 0;
}

void MazeClock::Pause(int32_t now) {
  if (Running()) paused_at_ = now;
}

void MazeClock::Unpause(int32_t now) {
  if (!Paused()) return;
  int32_t pause = now - paused_at_;
  if (pause < 0) pause += kSecondsPerDay;  // across midnight
  paused_ += pause;
  paused_at_ = -1;
}

void MazeClock::Stop(int32_t now) {
  if (Running()) stopped_at_ = now;
}

int32_t MazeClock::Seconds(int32_t now) const {
  if (!started_) return 0;
  // At most one of the two moments is set, because Stop and Pause both require a running clock.
  const int32_t end = stopped_at_ >= 0 ? stopped_at_ : paused_at_ >= 0 ? paused_at_ : now;
  int32_t played = end - start_;
  // A start at 86390 and an end at 20 give -86370, and adding a day's 86400 seconds makes 30.
  if (played < 0) played += kSecondsPerDay;  // across midnight
  played -= paused_;
  return played < 0 ? 0 : played;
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

std::string MazeStatusText(const MazeStatus& status) {
  std::string text = "Labyrinthe — " + std::to_string(status.Width) + " × " + std::to_string(status.Height);
  text += " n° " + std::to_string(status.Number);
  text += " — " + FormatClock(status.Seconds);
  if (status.Paused) text += " — pause";
  return text;
}

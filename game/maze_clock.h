#pragma once
// The time played on the current maze, as the status line outside the picture
// shows it ("Labyrinthe — 40 × 36 n° 48213 — 1:23") and the win message reports it: it
// runs from the end of the maze's generation, stands still from the win while
// the win box is open, and runs on from the same start when the player plays
// the maze again. A pause stops it too; paused time never counts.
#include <cstdint>
#include <string>

class MazeClock {
 public:
  // Times are the seconds clock (Now()).
  void Start(int32_t now);
  void Stop(int32_t now);
  void Resume() { stopped_at_ = -1; }
  // A pause of a running clock, and its end.
  void Pause(int32_t now);
  void Unpause(int32_t now);
  bool Paused() const { return paused_at_ >= 0; }
  bool Running() const { return started_ && stopped_at_ < 0 && paused_at_ < 0; }
  bool Started() const { return started_; }
  // The time of the last Start (0 before one).
  const int32_t& StartTime() const { return start_; }
  // Seconds played, counted across midnight.
  int32_t Seconds(int32_t now) const;

 private:
  bool started_ = false;
  int32_t start_ = 0;
  int32_t stopped_at_ = -1;
  int32_t paused_at_ = -1;
  int32_t paused_ = 0;  // seconds of the pauses that ended
};

// "1:23", "12:05", "1:02:03".
std::string FormatClock(int32_t seconds);
// What the status line tells of the maze played.
struct MazeStatus {
  int Width = 0, Height = 0;
  uint32_t Number = 0;
  int32_t Seconds = 0;
  bool Paused = false;
  bool operator==(const MazeStatus&) const = default;
};
// "Labyrinthe — 40 × 36 n° 48213 — 1:23" (UTF-8), and "… — 1:23 — pause" while paused.
std::string MazeStatusText(const MazeStatus& status);

#pragma once
#include <cstdint>

// When a display presents a changed screen. From the polls (Pump, the wait) at
// most once a frame; from the drawing path (Refresh) only once the change has
// waited a whole frame, so that a quick update shows complete at the next poll
// while long work still shows every frame. Times in milliseconds of any clock.
class FramePacer {
 public:
  void SetFrame(uint32_t ms) { frame_ms_ = ms > 0 ? ms : 1; }
  uint32_t Frame() const { return frame_ms_; }
  // Milliseconds from now until a poll may present (0: at once).
  uint64_t ToNextFrame(uint64_t now) const;
  // The drawing path saw a changed screen at now: whether to present.
  bool DueFromDrawing(uint64_t now);
  void Presented(uint64_t now);

 private:
  uint32_t frame_ms_ = 16;
  uint64_t last_present_ = 0;
  bool presented_ = false;
  bool waiting_ = false;  // a change seen by the drawing path is not shown yet
  uint64_t waiting_since_ = 0;
};

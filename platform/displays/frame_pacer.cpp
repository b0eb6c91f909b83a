/*
 * Tells when a picture is due: a frame after the last one and, from drawing, once a change has
 * also waited a frame.
 */
#include "platform/displays/frame_pacer.h"

uint64_t FramePacer::ToNextFrame(uint64_t now) const {
  // A clock that ran backwards counts as due.
  if (!presented_ || now < last_present_) return 0;
  const uint64_t since = now - last_present_;
  return since >= frame_ms_ ? 0 : frame_ms_ - since;
}

bool FramePacer::DueFromDrawing(uint64_t now) {
  if (!waiting_) {
    waiting_ = true;
    waiting_since_ = now;
    return false;
  }
  return now >= waiting_since_ + frame_ms_ && ToNextFrame(now) == 0;
}

void FramePacer::Presented(uint64_t now) {
  presented_ = true;
  last_present_ = now;
  waiting_ = false;
}

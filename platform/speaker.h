#pragma once
// The PC speaker: a square-wave tone until silenced. Every change is recorded so
// tests can check the sequence of tones.
#include <cstdint>
#include <vector>

struct ToneChange {
  unsigned hertz;       // 0 = silence
  uint64_t at_ms;       // ClockMilliseconds() when it changed
};

void Sound(unsigned hertz);
void NoSound();
// The latest changes (at most 65536), oldest first.
const std::vector<ToneChange>& ToneLog();
void ClearToneLog();
// Audio output through the host (off in headless runs and tests).
void EnableSpeakerAudio(bool on);

#include "platform/pc/speaker.h"

#include <cstddef>

#include "platform/pc/clock.h"
#include "platform/pc/speaker_output.h"

namespace {

// The log keeps the latest changes only, so that a long session stays small.
constexpr size_t kLogLimit = 65536;

std::vector<ToneChange> tone_log;
bool audio_enabled = false;
bool heard = false;  // the open display lets the speaker be heard
unsigned requested_hertz = 0;  // what the program asked for
unsigned playing_hertz = 0;    // what the output plays
uint64_t silent_since = 0;  // when the tone last stopped, in MonotonicMilliseconds
unsigned rest_ms = 500;

// Real time even under the virtual clock: the output rests in real time.
uint64_t Now() { return MonotonicMilliseconds(); }

void Record(unsigned hertz) {
  if (tone_log.size() >= kLogLimit) tone_log.erase(tone_log.begin(), tone_log.begin() + kLogLimit / 2);
  tone_log.push_back({hertz, ClockMilliseconds()});
}

// Headless runs stay silent even when the program asked for audio.
bool Audible() { return audio_enabled && heard; }

void Play(unsigned hertz) {
  requested_hertz = hertz;
  playing_hertz = Audible() ? hertz : 0;
  OutputTone(playing_hertz);
  if (playing_hertz == 0) silent_since = Now();
}

}  // namespace

// A frequency of 0 is silence.
void Sound(unsigned hertz) {
  Record(hertz);
  Play(hertz);
}

void NoSound() {
  Record(0);
  Play(0);
}

const std::vector<ToneChange>& ToneLog() { return tone_log; }

void ClearToneLog() { tone_log.clear(); }

void EnableSpeakerAudio(bool on) {
  audio_enabled = on;
  if (!on) OutputRelease();
  Play(requested_hertz);
}

void SetSpeakerHeard(bool on) { heard = on; }

void SpeakerRest() {
  if (playing_hertz != 0 || !OutputOpen()) return;
  // The output has played silence since: closing it cuts no wave short.
  if (Now() - silent_since >= rest_ms) OutputClose();
}

int SpeakerMsToRest() {
  if (playing_hertz != 0 || !OutputOpen()) return -1;
  const uint64_t silent = Now() - silent_since;
  return silent >= rest_ms ? 0 : static_cast<int>(rest_ms - silent);
}

void SetSpeakerRestMs(unsigned ms) { rest_ms = ms; }

bool SpeakerDeviceOpen() { return OutputOpen(); }

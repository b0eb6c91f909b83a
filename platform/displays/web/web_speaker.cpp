// The PC speaker of the web page: the same tone log as on the desktop, the
// tones played by the page's Web Audio square wave (web_display.js).
#include "platform/speaker.h"

#include "platform/clock.h"
#include "platform/displays/headless/headless_display.h"

extern "C" void web_tone(unsigned hertz);

namespace {

// The log keeps the latest changes only, so that a long session stays small.
constexpr size_t kLogLimit = 65536;

std::vector<ToneChange> tone_log;
bool audio_enabled = false;
unsigned requested_hertz = 0;

void Record(unsigned hertz) {
  if (tone_log.size() >= kLogLimit) tone_log.erase(tone_log.begin(), tone_log.begin() + kLogLimit / 2);
  tone_log.push_back({hertz, ClockMilliseconds()});
}

void Play(unsigned hertz) {
  requested_hertz = hertz;
  web_tone(audio_enabled && Headless() == nullptr ? hertz : 0);
}

}  // namespace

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
  Play(requested_hertz);
}

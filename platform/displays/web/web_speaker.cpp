// The PC speaker of the web page: the same tone log as on the desktop, the
// tones played by the page's Web Audio square wave (web_display.js).
#include "platform/speaker.h"

#include <chrono>

#include "platform/clock.h"
#include "platform/displays/headless/headless_display.h"

extern "C" {
void web_tone(unsigned hertz);
void web_audio_rest();
int web_audio_running();
}

namespace {

// The log keeps the latest changes only, so that a long session stays small.
constexpr size_t kLogLimit = 65536;

std::vector<ToneChange> tone_log;
bool audio_enabled = false;
unsigned requested_hertz = 0;
unsigned playing_hertz = 0;
std::chrono::steady_clock::time_point silent_since{};  // when the tone last stopped
unsigned rest_ms = 500;

void Record(unsigned hertz) {
  if (tone_log.size() >= kLogLimit) tone_log.erase(tone_log.begin(), tone_log.begin() + kLogLimit / 2);
  tone_log.push_back({hertz, ClockMilliseconds()});
}

void Play(unsigned hertz) {
  requested_hertz = hertz;
  playing_hertz = audio_enabled && Headless() == nullptr ? hertz : 0;
  web_tone(playing_hertz);
  if (playing_hertz == 0) silent_since = std::chrono::steady_clock::now();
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

void SpeakerRest() {
  if (playing_hertz != 0 || web_audio_running() == 0) return;
  if (std::chrono::steady_clock::now() - silent_since >= std::chrono::milliseconds(rest_ms)) web_audio_rest();
}

void SetSpeakerRestMs(unsigned ms) { rest_ms = ms; }

bool SpeakerDeviceOpen() { return web_audio_running() != 0; }

#include "platform/speaker.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstring>

#include "platform/clock.h"
#include "platform/displays/headless/headless_display.h"

namespace {

constexpr int kSampleRate = 44100;
constexpr int16_t kAmplitude = 2400;  // about 7 % of full scale
// The log keeps the latest changes only, so that a long session stays small.
constexpr size_t kLogLimit = 65536;

std::vector<ToneChange> tone_log;
bool audio_enabled = false;
bool audio_failed = false;
SDL_AudioDeviceID device = 0;
unsigned requested_hertz = 0;            // what the program asked for
std::atomic<unsigned> current_hertz{0};  // what the audio thread plays
uint32_t phase = 0;                      // of the wave, a fraction of a period in 32-bit fixed point
std::chrono::steady_clock::time_point silent_since{};  // when the tone last stopped
unsigned rest_ms = 500;

// Real time even under the virtual clock: the device rests in real time.
std::chrono::steady_clock::time_point Now() { return std::chrono::steady_clock::now(); }

// Runs on SDL's audio thread: a square wave of the current frequency.
void FillAudio(void*, Uint8* stream, int length) {
  auto* samples = reinterpret_cast<int16_t*>(stream);
  const int count = length / static_cast<int>(sizeof(int16_t));
  const unsigned hertz = current_hertz.load(std::memory_order_relaxed);
  // Tones above half the sample rate cannot be played; they stay silent.
  if (hertz == 0 || hertz >= kSampleRate / 2) {
    for (int i = 0; i < count; ++i) samples[i] = 0;
    return;
  }
  const auto step = static_cast<uint32_t>((uint64_t{hertz} << 32) / kSampleRate);
  for (int i = 0; i < count; ++i) {
    samples[i] = (phase & 0x80000000u) ? static_cast<int16_t>(-kAmplitude) : kAmplitude;
    phase += step;
  }
}

// Opens the audio device on first use; a failure leaves the speaker silent.
void OpenAudio() {
  if (device != 0 || audio_failed) return;
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    audio_failed = true;
    return;
  }
  // ALSA without a sound card fills stderr with errors when its default device
  // is opened; an empty device list says beforehand that opening would fail.
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver != nullptr && std::strcmp(driver, "alsa") == 0 && SDL_GetNumAudioDevices(0) == 0) {
    audio_failed = true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = FillAudio;
  phase = 0;  // the audio thread starts after the open; a wave from its start
  device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device == 0) {
    audio_failed = true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  SDL_PauseAudioDevice(device, 0);
}

void Record(unsigned hertz) {
  if (tone_log.size() >= kLogLimit) tone_log.erase(tone_log.begin(), tone_log.begin() + kLogLimit / 2);
  tone_log.push_back({hertz, ClockMilliseconds()});
}

// Headless runs stay silent even when the program asked for audio.
bool Audible() { return audio_enabled && Headless() == nullptr; }

void Play(unsigned hertz) {
  requested_hertz = hertz;
  if (!Audible()) hertz = 0;
  current_hertz.store(hertz, std::memory_order_relaxed);
  if (hertz != 0) OpenAudio();
  else silent_since = Now();
}

void CloseAudio() {
  SDL_CloseAudioDevice(device);  // waits for the audio thread to end
  device = 0;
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
  if (!on && device != 0) {
    CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  Play(requested_hertz);
}

void SpeakerRest() {
  if (device == 0 || current_hertz.load(std::memory_order_relaxed) != 0) return;
  // The device has played silence since: closing it cuts no wave short.
  if (Now() - silent_since >= std::chrono::milliseconds(rest_ms)) CloseAudio();
}

void SetSpeakerRestMs(unsigned ms) { rest_ms = ms; }

bool SpeakerDeviceOpen() { return device != 0; }

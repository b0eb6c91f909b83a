// The speaker's tones through an SDL audio device, opened for a tone and
// closed at rest.
#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <cstring>

#include "platform/pc/speaker_output.h"

namespace {

constexpr int kSampleRate = 44100;
constexpr int16_t kAmplitude = 2400;  // about 7 % of full scale

bool audio_failed = false;
SDL_AudioDeviceID device = 0;
std::atomic<unsigned> current_hertz{0};  // what the audio thread plays
uint32_t phase = 0;                      // of the wave, a fraction of a period in 32-bit fixed point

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

}  // namespace

void OutputTone(unsigned hertz) {
  current_hertz.store(hertz, std::memory_order_relaxed);
  if (hertz != 0) OpenAudio();
}

bool OutputOpen() { return device != 0; }

void OutputClose() {
  if (device == 0) return;
  SDL_CloseAudioDevice(device);  // waits for the audio thread to end
  device = 0;
}

void OutputRelease() {
  if (device == 0) return;
  OutputClose();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

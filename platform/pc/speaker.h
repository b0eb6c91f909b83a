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
// Whether the open display lets the speaker be heard (the window and the page
// do, the headless display does not); its driver says so as it opens.
void SetSpeakerHeard(bool heard);
// Called while the program idles: closes the host audio device once the
// speaker has been silent for half a second (real time), so that audio costs
// no wake-ups at rest; the next tone opens it again, its wave from the start.
void SpeakerRest();
// Milliseconds until SpeakerRest would close the device, or -1 when it has
// nothing to close (a tone plays, or the device is closed).
int SpeakerMsToRest();
// Tests: the silence before the device closes, and whether it is open.
void SetSpeakerRestMs(unsigned ms);
bool SpeakerDeviceOpen();

#include "platform/idle.h"

#include <algorithm>
#include <cstdint>

#include "platform/display.h"
#include "platform/pc/clock.h"
#include "platform/pc/speaker.h"

namespace {

// Real sleeps may end a little before the clock of the time of day turns.
constexpr uint32_t kSecondMarginMs = 1;
constexpr uint64_t kNoWake = UINT64_MAX;
// The longest wait a display is asked for: nothing is due.
constexpr int kForeverMs = 24 * 3600 * 1000;

uint64_t wake_at = kNoWake;
void (*idle_hook)() = nullptr;

}  // namespace

void WakeIdleAt(uint64_t ms) { wake_at = std::min(wake_at, ms); }

void WakeIdleAtTimeOfDay(uint32_t ms_of_day) {
  const uint32_t now = MillisecondsOfDay();
  if (ms_of_day < now) return;
  const uint32_t margin = VirtualClockActive() ? 0 : kSecondMarginMs;
  WakeIdleAt(ClockMilliseconds() + (ms_of_day - now) + margin);
}

void SetIdleHook(void (*hook)()) { idle_hook = hook; }

void IdleWaitIn(Display& display) {
  if (idle_hook != nullptr) idle_hook();
  SpeakerRest();
  uint64_t due = wake_at;
  wake_at = kNoWake;
  const int rest = SpeakerMsToRest();
  const uint64_t now = ClockMilliseconds();
  if (rest >= 0) due = std::min(due, now + static_cast<uint64_t>(rest) + kSecondMarginMs);
  if (due <= now) {
    display.Pump();
    return;
  }
  display.WaitForInput(static_cast<int>(std::min<uint64_t>(due - now, kForeverMs)));
}

void ForgetIdleWakes() { wake_at = kNoWake; }

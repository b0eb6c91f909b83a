#include "platform/pc/clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

#include "platform/pc/host_turn.h"
#include "platform/pc/runtime.h"

namespace {

constexpr uint32_t kMsPerDay = 24u * 3600 * 1000;
// Virtual delays advance in steps this long so that scripted input due
// meanwhile arrives in time.
constexpr unsigned kVirtualStepMs = 10;
// Longest sleep of a real delay without a display, between looks for a signal.
constexpr unsigned kSignalPollMs = 20;
// The longest wait of a step of 0 ms: about a display frame.
constexpr int kStepFrameMs = 16;

bool virtual_active = false;
uint64_t virtual_ms = 0;
uint32_t virtual_ms_of_day = 0;
constexpr uint32_t kVirtualFirstDate = 20000101;
uint32_t virtual_date = kVirtualFirstDate;

uint64_t Milliseconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<uint64_t>(t.tv_sec) * 1000 + static_cast<uint64_t>(t.tv_nsec / 1000000);
}

uint64_t RealMilliseconds() {
  static const uint64_t start = MonotonicMilliseconds();
  return MonotonicMilliseconds() - start;
}

uint32_t RealMillisecondsOfDay() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return 0;
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  return static_cast<uint32_t>(((local.tm_hour * 60 + local.tm_min) * 60 + std::min(local.tm_sec, 59)) *
                                   1000 +
                               ms);
}

}  // namespace

uint64_t MonotonicMilliseconds() { return Milliseconds(CLOCK_MONOTONIC); }

uint64_t CoarseMonotonicMilliseconds() {
#ifdef CLOCK_MONOTONIC_COARSE
  return Milliseconds(CLOCK_MONOTONIC_COARSE);
#else
  return MonotonicMilliseconds();
#endif
}

uint64_t ClockMilliseconds() { return virtual_active ? virtual_ms : RealMilliseconds(); }

uint32_t MillisecondsOfDay() { return virtual_active ? virtual_ms_of_day : RealMillisecondsOfDay(); }

void UseVirtualClock(uint32_t ms_of_day) {
  virtual_active = true;
  virtual_ms_of_day = ms_of_day % kMsPerDay;
  virtual_date = kVirtualFirstDate;
}

void UseRealClock() { virtual_active = false; }

bool VirtualClockActive() { return virtual_active; }

void AdvanceVirtualClock(uint32_t ms) {
  virtual_ms += ms;
  virtual_ms_of_day = static_cast<uint32_t>((uint64_t{virtual_ms_of_day} + ms) % kMsPerDay);
}

void SetVirtualTimeOfDay(uint32_t ms_of_day) { virtual_ms_of_day = ms_of_day % kMsPerDay; }

uint32_t UtcDate() {
  if (virtual_active) return virtual_date;
  const std::time_t seconds = std::time(nullptr);
  std::tm utc{};
  if (gmtime_r(&seconds, &utc) == nullptr) return 0;
  return static_cast<uint32_t>((utc.tm_year + 1900) * 10000 + (utc.tm_mon + 1) * 100 + utc.tm_mday);
}

void SetVirtualUtcDate(uint32_t yyyymmdd) { virtual_date = yyyymmdd; }

void GetTime(uint16_t& hours, uint16_t& minutes, uint16_t& seconds, uint16_t& hundredths) {
  const uint32_t ms = MillisecondsOfDay();
  hours = static_cast<uint16_t>(ms / 3600000);
  minutes = static_cast<uint16_t>(ms / 60000 % 60);
  seconds = static_cast<uint16_t>(ms / 1000 % 60);
  hundredths = static_cast<uint16_t>(ms % 1000 / 10);
}

uint32_t BiosTickCount() {
  // 18.2065 ticks per second; the BIOS starts again at 1800B0h ticks a day.
  return static_cast<uint32_t>(uint64_t{MillisecondsOfDay()} * 0x1800B0 / 86400000);
}

void Delay(unsigned ms) {
  if (virtual_active) {
    PumpDisplay();
    while (ms > 0) {
      const unsigned step = std::min(ms, kVirtualStepMs);
      AdvanceVirtualClock(step);
      ms -= step;
      PumpDisplay();
    }
    return;
  }
  const uint64_t end = RealMilliseconds() + ms;
  for (;;) {
    PumpDisplay();
    const uint64_t now = RealMilliseconds();
    if (now >= end) return;
    if (DisplayCanWait()) {
      // Until the end: the wait ends sooner for input or a picture to present.
      WaitDisplay(static_cast<int>(end - now));
    } else {
      CheckTerminationSignal();  // the displays check it when they pump
      std::this_thread::sleep_for(std::chrono::milliseconds(std::min<uint64_t>(end - now, kSignalPollMs)));
    }
  }
}

void StepDelay(unsigned ms) {
  if (ms != 0) Delay(ms);
  else WaitDisplay(kStepFrameMs);  // ends sooner for input or a picture to present
}

#pragma once
// The program's time base: real time, or a virtual clock in tests and headless
// runs, where every delay advances time at once.
#include <cstdint>

// The time of day wraps to 0 after this many seconds.
constexpr int32_t kSecondsPerDay = 24 * 3600;

// Milliseconds since an arbitrary start; never goes back.
uint64_t ClockMilliseconds();
// The host's monotonic clock in milliseconds, real time even under the virtual
// clock: what the displays pace frames by and the speaker rests by.
uint64_t MonotonicMilliseconds();
// The same clock at a few nanoseconds a read, its ticks a few milliseconds
// apart at most: for the drawing path, which asks after every call.
uint64_t CoarseMonotonicMilliseconds();
// Milliseconds since midnight of the time of day (wraps at 86400000).
uint32_t MillisecondsOfDay();

// Switches to the virtual clock, starting at this time of day.
void UseVirtualClock(uint32_t ms_of_day = 12 * 3600 * 1000);
// Back to real time (the start of ClockMilliseconds stays).
void UseRealClock();
bool VirtualClockActive();
void AdvanceVirtualClock(uint32_t ms);
// Sets the virtual time of day (for midnight tests).
void SetVirtualTimeOfDay(uint32_t ms_of_day);

// The date in UTC as yyyymmdd (20270104): the host's, or under the virtual
// clock its own date, which stays as set (UseVirtualClock sets 20000101).
uint32_t UtcDate();
void SetVirtualUtcDate(uint32_t yyyymmdd);

// DOS GetTime: hours, minutes, seconds, hundredths.
void GetTime(uint16_t& hours, uint16_t& minutes, uint16_t& seconds, uint16_t& hundredths);
// BIOS tick count since midnight, 18.2 ticks per second.
uint32_t BiosTickCount();
// Waits ms milliseconds while keeping the display responsive; nothing else runs.
void Delay(unsigned ms);
// The wait between two steps of a repetition (a held button, the screen saver):
// Delay(ms), and for 0 the display's bounded wait, so that a repetition never spins.
void StepDelay(unsigned ms);

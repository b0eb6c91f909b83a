#pragma once
// The idle wait: what a poll that found nothing waits for. It sleeps in the
// open display until input arrives or the earliest thing due: a changed screen
// to present, the speaker's device to close, or a time the program asked for.
#include <cstdint>

class Display;

// The next IdleWait ends by this time of ClockMilliseconds() at the latest; the
// earliest of the times asked for since the last IdleWait counts, once.
void WakeIdleAt(uint64_t ms);
// The same for a time of day in milliseconds (what the seconds clock counts):
// asks for nothing when it lies behind the time of day now.
void WakeIdleAtTimeOfDay(uint32_t ms_of_day);

// Called at the start of every IdleWait (nullptr: nothing): the program brings
// what it shows outside the picture up to date and asks for its next wake-up.
void SetIdleHook(void (*hook)());

// The display's part of the host turn (see host_turn.h): IdleWait in the open
// display. IdleWaitIn forgets the times asked for once it has waited.
void IdleWaitIn(Display& display);
void ForgetIdleWakes();

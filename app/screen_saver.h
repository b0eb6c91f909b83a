#pragma once
// The seconds clock, the time of the last input and the screen saver.
#include <cstdint>

// Seconds since midnight; wraps to 0.
int32_t Now();
extern int32_t LastActivity;
// Runs the saver when the idle time has reached SaverDelay; true if it ran.
bool SaverDue();
// Runs until a key, a button or a pointer move; leaves the screen black.
void ScreenSaver();

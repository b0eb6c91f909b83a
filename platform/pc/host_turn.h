#pragma once
// The host's turn: every poll of the keyboard or the mouse, every delay and
// every button read gives the open display a chance to take host input in and
// present a due picture. The PC services (keyboard, clock) and everything above
// them call these without knowing the displays: the open display installs its
// calls here. Without one a pump does nothing and nothing can be waited for.
struct HostTurn {
  void (*pump)();        // host input in, a due picture out
  void (*wait)(int ms);  // waits for input (or a due picture) up to ms
  void (*idle)();        // a poll found nothing: waits until something is due
};

// nullptr: no display.
void SetHostTurn(const HostTurn* turn);
// Gives the display a chance to pump; a no-op without one.
void PumpDisplay();
// Whether a display is open to wait in.
bool DisplayCanWait();
// Waits for input or a due picture, up to ms.
void WaitDisplay(int ms);
// A poll found nothing: sleep until input arrives, a changed screen is due, the
// speaker's device may close, or the time asked for with WakeIdleAt (idle.h),
// so that polling loops cost no CPU and wake only when something is due.
void IdleWait();

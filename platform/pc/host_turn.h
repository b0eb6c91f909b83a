#pragma once
// How the PC services (keyboard, clock) give the host its turn without knowing
// the displays: the open display installs its calls here. Without one a pump
// does nothing and nothing can be waited for.
struct HostTurn {
  void (*pump)();        // host input in, a due picture out
  void (*wait)(int ms);  // waits for input (or a due picture) up to ms
  void (*idle)();        // a poll found nothing: waits until something is due
};

// nullptr: no display.
void SetHostTurn(const HostTurn* turn);
void PumpHost();
bool HostCanWait();
void WaitHost(int ms);
void IdleHost();

/*
 * Forwards polls and waits to the installed display's functions through one shared pointer.
 */
#include "platform/pc/host_turn.h"

namespace {

// Borrowed, not copied: the table must stay alive while installed.
const HostTurn* current = nullptr;

}  // namespace

void SetHostTurn(const HostTurn* turn) { current = turn; }

void PumpDisplay() {
  if (current != nullptr) current->pump();
}

bool DisplayCanWait() { return current != nullptr; }

void WaitDisplay(int ms) {
  if (current != nullptr) current->wait(ms);
}

void IdleWait() {
  if (current != nullptr) current->idle();
}

/*
 * Forwards each call to the installed table, which is kept by pointer and must therefore outlive
 * its installation.
 */
#include "platform/pc/host_turn.h"

namespace {

const HostTurn* current = nullptr;

}  // namespace

void SetHostTurn(const HostTurn* turn) { current = turn; }

void PumpHost() {
  if (current != nullptr) current->pump();
}

bool HostCanWait() { return current != nullptr; }

void WaitHost(int ms) {
  if (current != nullptr) current->wait(ms);
}

void IdleHost() {
  if (current != nullptr) current->idle();
}

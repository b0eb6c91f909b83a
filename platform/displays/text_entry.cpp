/*
 * One slot holds the edited line, and the latest setter replaces it.
 */
#include "platform/display.h"

namespace {

const void* entry_owner = nullptr;
TextEntry entry{0, 0, 0, 0, false};

}  // namespace

void SetTextEntry(const void* owner, const TextEntry& place) {
  entry_owner = owner;
  entry = place;
}

void ClearTextEntry(const void* owner) {
  // If B took the slot after A, A's late clear changes nothing.
  if (owner != entry_owner) return;
  entry_owner = nullptr;
  entry = TextEntry{0, 0, 0, 0, false};
}

const TextEntry& CurrentTextEntry() { return entry; }

#include "platform/pc/bios_keyboard.h"

#include <chrono>
#include <thread>

#include "platform/pc/host_turn.h"
#include "platform/pc/runtime.h"

namespace {

// The BIOS ring holds 16 words of which one always stays free.
uint16_t ring[kKeyBufferSize + 1];
int head = 0;  // next key to read
int tail = 0;  // next free slot
uint8_t shift_flags = 0;

int Next(int index) { return (index + 1) % (kKeyBufferSize + 1); }

}  // namespace

bool BiosStoreKey(uint16_t code) {
  if (Next(tail) == head) return false;
  ring[tail] = code;
  tail = Next(tail);
  return true;
}

void BiosClearKeys() {
  head = tail = 0;
  shift_flags = 0;
}

uint8_t BiosShiftFlags() { return shift_flags; }

void BiosSetShiftFlags(uint8_t flags) { shift_flags = flags; }

int BiosKeyCount() { return (tail - head + kKeyBufferSize + 1) % (kKeyBufferSize + 1); }

bool BiosKeyWaiting() {
  PumpDisplay();
  return head != tail;
}

uint16_t BiosReadKey() {
  for (;;) {
    PumpDisplay();
    if (head != tail) {
      const uint16_t code = ring[head];
      head = Next(head);
      return code;
    }
    if (DisplayCanWait()) {
      IdleWait();
    } else {
      // Nothing can bring a key; still let a termination signal end the wait.
      CheckTerminationSignal();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
}

bool KeyPressed() { return BiosKeyWaiting(); }

#pragma once
// The press-and-hold loop that every control following a held mouse button shares
// (buttons, check boxes, spin boxes, scroll bars, the maze's arrow buttons).
//
//   HoldMouse(press, HoldUntil::kLeftUp, [&](const MouseHold& hold) {
//     if (!hold.Left() || !ContainsPoint(hold.X, hold.Y)) return HoldTurn::kWait;
//     Step();
//     StepDelay(Settings.MouseRepeat);
//     return HoldTurn::kAgain;
//   });
//
// The first turn is the press itself, with its button counted as held even when its
// release came with it (a tap, whose release may already have been taken): a tap
// acts once. Then a turn follows every poll, the last one seeing the buttons up.
// Without a new mouse event the pointer is where it was; a release that someone
// else took (a dialog opened by a turn) is read from the driver.
#include <cstdint>

#include "platform/display.h"
#include "views/event.h"

// The pointer as the loop knows it.
struct MouseHold {
  int16_t X = 0, Y = 0;
  uint8_t Buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle, as in Event
  bool Left() const { return (Buttons & 1) != 0; }
  bool Any() const { return (Buttons & 7) != 0; }
};

// What a turn asks of the loop.
enum class HoldTurn {
  kWait,   // poll; with no new mouse event, wait for input first
  kAgain,  // the turn has waited its repeat: poll and come straight back
  kStop,   // the loop ends now
};

// Which buttons going up ends the loop.
enum class HoldUntil { kLeftUp, kAllUp };

// The state of the first turn: the press, its left button held.
MouseHold HoldStart(const Event& press);
// Takes the next mouse event, or buttons found up, into the hold; false when
// nothing changed.
bool HoldPoll(MouseHold& hold);

// Turns until one answers kStop or the buttons are up; returns the last state.
template <typename Turn>
MouseHold HoldMouse(const Event& press, HoldUntil until, Turn turn) {
  MouseHold hold = HoldStart(press);
  for (;;) {
    const HoldTurn next = turn(static_cast<const MouseHold&>(hold));
    if (next == HoldTurn::kStop || !(until == HoldUntil::kLeftUp ? hold.Left() : hold.Any())) return hold;
    if (!HoldPoll(hold) && next == HoldTurn::kWait) IdleWait();
  }
}

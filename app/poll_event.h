#pragma once
// One turn of input for the event loops (the main loop and the modal loop).
#include "views/event.h"

// Polls the keyboard, then the mouse, into the event. An input renews LastActivity;
// a turn without one lets the screen saver run when it is due and then repaints the
// whole screen. Returns whether there was input.
bool PollEvent(Event& event);

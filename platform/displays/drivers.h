#pragma once
// The display drivers of this build, in the order of their numbers. Each
// backend defines its entry in its own file; drivers.cpp lists them.
#include <span>

#include "platform/display.h"

std::span<const DisplayDriver* const> DisplayDrivers();

// The entries, defined in the backends' own files.
extern const DisplayDriver kHeadlessDriver;
#ifdef __EMSCRIPTEN__
extern const DisplayDriver kPageDriver;
// The page under the window's name: BGIDRIV=WINDOW, and the graphics device's
// default display.
extern const DisplayDriver kPageAsWindowDriver;
#else
extern const DisplayDriver kWindowDriver;
#endif

#pragma once
// What a display sends at a present, worked out once for every backend.
#include <cstdint>

#include "platform/pc/mouse_driver.h"
#include "platform/graphics/screen.h"

// Whether the pointer looks or stands otherwise than when it was last presented.
bool PointerChanged(const MouseCursorImage& presented);

constexpr int kMaxPresentAreas = Screen::kMaxChangedRects + 2;

// The areas to send: the whole screen, or what the program drew plus the
// pointer's place before and now (drawn afresh, since the pointer is painted over
// the picture). Converts them from the screen into rgb (the screen's size, the
// pointer on top) and returns how many it put into areas.
int PrepareFrame(const Screen& screen, bool whole, const MouseCursorImage& before, const MouseCursorImage& now,
                 uint32_t* rgb, ScreenRect (&areas)[kMaxPresentAreas]);

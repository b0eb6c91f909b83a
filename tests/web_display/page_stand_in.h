#pragma once
// The page's JavaScript half as the tests stand in for it: the events it has
// queued for the next pump, and the screenshots offered.
#include <cstdint>
#include <deque>

#include "platform/displays/web/web_display.h"

namespace page_stand_in {

// Taken one by one by the display's pump, as web_next_event gives them.
extern std::deque<WebEvent> events;
extern int screenshots_offered;
// The rest the last wait was announced as (0: none).
extern int last_rest;
// The area the page gives the picture from now on, in device pixels (the
// display measures it again at its next resize event).
void SetArea(int width, int height);

}  // namespace page_stand_in

class WebDisplayTestPeer {
 public:
  static void Present(WebDisplay& display) { display.Present(); }
  // Frames and walks paced by this clock (before the display opens).
  static void UseClock(WebDisplay& display, uint64_t (*now)()) { display.now_ = now; }
};

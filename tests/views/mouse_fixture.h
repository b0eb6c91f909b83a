#pragma once
// The headless PC with the mouse detected and its events started, as at program start.
#include <vector>

#include "platform/pc/bios_keyboard.h"
#include "platform/display.h"
#include "settings/record/settings_record.h"
#include "support/headless_fixture.h"
#include "views/event.h"
#include "views/mouse.h"

class MouseTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ResetSettings();
    DetectMouse();
    ResetMouseTracking();
    StartMouseEvents();
  }
  void TearDown() override {
    StopMouseEvents();
    ResetSettings();
    HeadlessTest::TearDown();
  }

  // One pass of an event loop: the keyboard first, the mouse only when no key waited.
  static bool Poll(Event& event) { return GetKeyEvent(event) || GetMouseEvent(event); }

  // Polls until the script is played out and nothing is waiting.
  std::vector<Event> PollAll() {
    std::vector<Event> events;
    for (;;) {
      Event event;
      if (Poll(event)) {
        events.push_back(event);
      } else if (Display().ScriptDone() && BiosKeyCount() == 0 && !MouseEventPending()) {
        return events;
      } else {
        IdleWait();
      }
    }
  }

  static std::vector<Event> MouseOnly(const std::vector<Event>& events) {
    std::vector<Event> mouse;
    for (const Event& event : events)
      if (event.Kind == evMouse) mouse.push_back(event);
    return mouse;
  }
};

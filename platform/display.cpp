/*
 * Keeps the one current display and passes polls, idle waits, redraws and the status line on to
 * it. OpenDisplay takes a row of the driver table, opens its display and hands the turn callbacks
 * to SetHostTurn; CloseDisplay withdraws both. Wake-up requests merge into a single earliest time,
 * which the next IdleWait uses up. FramePacer works apart from this state: it decides from the
 * times it is given whether a changed screen may be shown.
 */
#include "platform/display.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

#include "platform/pc/clock.h"
#include "platform/pc/host_turn.h"
#include "platform/displays/headless/headless_display.h"
#ifdef __EMSCRIPTEN__
#include "platform/displays/web/web_display.h"
using WindowDisplay = WebDisplay;  // in a web page the canvas is the window
#else
#include "platform/displays/sdl/sdl_display.h"
using WindowDisplay = SdlDisplay;
#endif
#include "platform/pc/speaker.h"

namespace {

// Real sleeps may end a little before the clock of the time of day turns.
constexpr uint32_t kSecondMarginMs = 1;
// The largest value, so that std::min with a requested time replaces it without a special case.
constexpr uint64_t kNoWake = UINT64_MAX;
// The longest wait a display is asked for: nothing is due.
constexpr int kForeverMs = 24 * 3600 * 1000;

struct Driver {
  const char* name;
  std::unique_ptr<Display> (*make)();  // nullptr: the one headless display
};

const Driver kDrivers[] = {{"HEADLESS", nullptr},
                           {"WINDOW", [] { return std::unique_ptr<Display>(new WindowDisplay); }}};
constexpr int kDriverCount = static_cast<int>(std::size(kDrivers));

// Upper-casing comes first so that the suffix test ignores case: "window.bgi" gives "WINDOW". A
// bare ".BGI" is kept, as something must stand before the suffix.
std::string DriverKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (key.size() > 4 && key.compare(key.size() - 4, 4, ".BGI") == 0) key.resize(key.size() - 4);
  return key;
}

Display* current = nullptr;
std::unique_ptr<Display> owned;  // the current display when it is not the headless one
uint64_t wake_at = kNoWake;
std::string status;
void (*idle_hook)() = nullptr;

const HostTurn kDisplayTurn = {PumpDisplay, [](int ms) {
                                 if (current != nullptr) current->WaitForInput(ms);
                               },
                               IdleWait};

}  // namespace

Display* CurrentDisplay() { return current; }

void PumpDisplay() {
  if (current != nullptr) current->Pump();
}

void WakeIdleAt(uint64_t ms) { wake_at = std::min(wake_at, ms); }

void WakeIdleAtTimeOfDay(uint32_t ms_of_day) {
  const uint32_t now = MillisecondsOfDay();
  if (ms_of_day < now) return;
  // At 5000 ms of the day, a request for 5400 wakes 401 ms from now on the real clock and 400 on
  // the virtual one, which has no early wake-ups to allow for.
  const uint32_t margin = VirtualClockActive() ? 0 : kSecondMarginMs;
  WakeIdleAt(ClockMilliseconds() + (ms_of_day - now) + margin);
}

void SetIdleHook(void (*hook)()) { idle_hook = hook; }

void IdleWait() {
  if (current == nullptr) return;
  // The hook runs before wake_at is read, so the wake-up it asks for bounds this very wait.
  if (idle_hook != nullptr) idle_hook();
  SpeakerRest();
  uint64_t due = wake_at;
  wake_at = kNoWake;
  const int rest = SpeakerMsToRest();
  const uint64_t now = ClockMilliseconds();
  if (rest >= 0) due = std::min(due, now + static_cast<uint64_t>(rest) + kSecondMarginMs);
  // A time already reached still gets a pump, so input is read even when there is nothing to wait
  // for.
  if (due <= now) {
    current->Pump();
    return;
  }
  current->WaitForInput(static_cast<int>(std::min<uint64_t>(due - now, kForeverMs)));
}

bool Display::TakeCloseRequest() {
  const bool requested = close_requested_;
  close_requested_ = false;
  return requested;
}

bool CloseRequested() { return current != nullptr && current->CloseRequested(); }

bool TakeCloseRequest() { return current != nullptr && current->TakeCloseRequest(); }

void SetDisplayStatus(std::string_view utf8) {
  if (utf8 == status) return;
  status.assign(utf8);
  if (current != nullptr) current->SetStatus(status);
}

const std::string& DisplayStatus() { return status; }

void RefreshDisplay() {
  if (current != nullptr) current->Refresh();
}

// With a 16 ms frame and a picture shown at 100, a call at 110 gives 6. A clock that went back
// gives 0 instead of an unsigned wrap.
uint64_t FramePacer::ToNextFrame(uint64_t now) const {
  if (!presented_ || now < last_present_) return 0;
  const uint64_t since = now - last_present_;
  return since >= frame_ms_ ? 0 : frame_ms_ - since;
}

// The first sighting only starts the wait: a change seen at 100 is due from 116, unless a picture
// was shown less than a frame ago.
bool FramePacer::DueFromDrawing(uint64_t now) {
  if (!waiting_) {
    waiting_ = true;
    waiting_since_ = now;
    return false;
  }
  return now >= waiting_since_ + frame_ms_ && ToNextFrame(now) == 0;
}

void FramePacer::Presented(uint64_t now) {
  presented_ = true;
  last_present_ = now;
  waiting_ = false;
}

int FindDisplayDriver(std::string_view name) {
  const std::string key = DriverKey(name);
  for (int i = 0; i < kDriverCount; ++i)
    if (key == kDrivers[i].name) return i;
  return -1;
}

bool OpenDisplay(int index, int width, int height) {
  // The old display goes first, so a failed open leaves none current.
  CloseDisplay();
  if (index < 0 || index >= kDriverCount) return false;
  std::unique_ptr<Display> made;
  Display* display;
  if (kDrivers[index].make == nullptr) {
    display = &TheHeadlessDisplay();
  } else {
    made = kDrivers[index].make();
    display = made.get();
  }
  if (display == nullptr || !display->Open(width, height)) return false;
  owned = std::move(made);
  current = display;
  SetHostTurn(&kDisplayTurn);
  if (!status.empty()) display->SetStatus(status);
  return true;
}

void CloseDisplay() {
  if (current == nullptr) return;
  Display* display = current;
  // Cleared before Close, so that a poll made while closing finds no display.
  current = nullptr;
  SetHostTurn(nullptr);
  wake_at = kNoWake;
  display->Close();
  owned.reset();
}

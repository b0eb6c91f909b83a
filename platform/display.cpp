#include "platform/display.h"

#include <cctype>
#include <iterator>
#include <string>
#include <utility>

#include "platform/pc/clock.h"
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

constexpr uint32_t kMsPerSecond = 1000;
// Real sleeps may end a little before the clock of the time of day turns.
constexpr uint32_t kSecondMarginMs = 1;

struct Driver {
  const char* name;
  std::unique_ptr<Display> (*make)();  // nullptr: the one headless display
};

const Driver kDrivers[] = {{"HEADLESS", nullptr},
                           {"WINDOW", [] { return std::unique_ptr<Display>(new WindowDisplay); }}};
constexpr int kDriverCount = static_cast<int>(std::size(kDrivers));

std::string DriverKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (key.size() > 4 && key.compare(key.size() - 4, 4, ".BGI") == 0) key.resize(key.size() - 4);
  return key;
}

Display* current = nullptr;
std::unique_ptr<Display> owned;  // the current display when it is not the headless one

}  // namespace

Display* CurrentDisplay() { return current; }

void PumpDisplay() {
  if (current != nullptr) current->Pump();
}

void IdleWait() {
  if (current == nullptr) return;
  SpeakerRest();
  const uint32_t into_second = MillisecondsOfDay() % kMsPerSecond;
  const uint32_t margin = VirtualClockActive() ? 0 : kSecondMarginMs;
  current->WaitForInput(static_cast<int>(kMsPerSecond - into_second + margin));
}

bool Display::TakeCloseRequest() {
  const bool requested = close_requested_;
  close_requested_ = false;
  return requested;
}

bool CloseRequested() { return current != nullptr && current->CloseRequested(); }

bool TakeCloseRequest() { return current != nullptr && current->TakeCloseRequest(); }

void RefreshDisplay() {
  if (current != nullptr) current->Refresh();
}

uint64_t FramePacer::ToNextFrame(uint64_t now) const {
  if (!presented_ || now < last_present_) return 0;
  const uint64_t since = now - last_present_;
  return since >= frame_ms_ ? 0 : frame_ms_ - since;
}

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
  return true;
}

void CloseDisplay() {
  if (current == nullptr) return;
  Display* display = current;
  current = nullptr;
  display->Close();
  owned.reset();
}

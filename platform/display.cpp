#include "platform/display.h"

#include <cctype>
#include <iterator>
#include <string>
#include <utility>

#include "platform/displays/headless/headless_display.h"
#ifdef __EMSCRIPTEN__
#include "platform/displays/web/web_display.h"
using WindowDisplay = WebDisplay;  // in a web page the canvas is the window
#else
#include "platform/displays/sdl/sdl_display.h"
using WindowDisplay = SdlDisplay;
#endif

namespace {

// Longest idle wait of a polling loop: input still arrives at once, since the
// wait ends with it, and idle costs next to no CPU.
constexpr int kIdleWaitMs = 20;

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
  if (current != nullptr) current->WaitForInput(kIdleWaitMs);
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

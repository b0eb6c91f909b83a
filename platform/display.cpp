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
std::string status;

const HostTurn kDisplayTurn = {[] {
                                 if (current != nullptr) current->Pump();
                               },
                               [](int ms) {
                                 if (current != nullptr) current->WaitForInput(ms);
                               },
                               [] {
                                 if (current != nullptr) IdleWaitIn(*current);
                               }};

}  // namespace

Display* CurrentDisplay() { return current; }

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
  SetHostTurn(&kDisplayTurn);
  if (!status.empty()) display->SetStatus(status);
  return true;
}

void CloseDisplay() {
  if (current == nullptr) return;
  Display* display = current;
  current = nullptr;
  SetHostTurn(nullptr);
  ForgetIdleWakes();
  display->Close();
  owned.reset();
}

#include "platform/display.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/headless_display.h"
#include "platform/sdl_display.h"

namespace {

// Longest idle wait of a polling loop: input still arrives at once, since the
// wait ends with it, and idle costs next to no CPU.
constexpr int kIdleWaitMs = 20;

struct Driver {
  std::string name;
  DisplayFactory factory;  // nullptr: the one headless display
};

std::vector<Driver>& Drivers() {
  static std::vector<Driver> drivers{{"HEADLESS", nullptr},
                                     {"WINDOW", [] { return std::unique_ptr<Display>(new SdlDisplay); }}};
  return drivers;
}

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

void RegisterDisplayDriver(std::string_view name, DisplayFactory factory) {
  const std::string key = DriverKey(name);
  auto& drivers = Drivers();
  for (Driver& driver : drivers) {
    if (driver.name == key) {
      driver.factory = factory;
      return;
    }
  }
  drivers.push_back({key, factory});
}

int FindDisplayDriver(std::string_view name) {
  const std::string key = DriverKey(name);
  if (key.empty()) return -1;
  const auto& drivers = Drivers();
  for (size_t i = 0; i < drivers.size(); ++i)
    if (drivers[i].name == key) return static_cast<int>(i);
  return -1;
}

bool OpenDisplay(int index, int width, int height) {
  CloseDisplay();
  const auto& drivers = Drivers();
  if (index < 0 || static_cast<size_t>(index) >= drivers.size()) return false;
  std::unique_ptr<Display> made;
  Display* display;
  if (drivers[static_cast<size_t>(index)].factory == nullptr) {
    display = &TheHeadlessDisplay();
  } else {
    made = drivers[static_cast<size_t>(index)].factory();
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

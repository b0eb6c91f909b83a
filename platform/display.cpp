/*
 * Keeps the one display that is open and passes the program's calls on to it; without one they do
 * nothing or answer false. OpenDisplay picks a driver by its table index, which FindDisplayDriver
 * gives for a name, and installs the display, the speaker setting and the host turn together;
 * CloseDisplay undoes all of them. The status line and the keep hook live apart from the display
 * and outlast it.
 */
#include "platform/display.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "platform/displays/drivers.h"
#include "platform/pc/dos.h"
#include "platform/pc/host_turn.h"
#include "platform/pc/speaker.h"

namespace {

std::string DriverKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // "window.bgi" becomes "WINDOW"; a bare ".BGI" is too short to be cut and stays whole.
  if (key.size() > 4 && key.compare(key.size() - 4, 4, ".BGI") == 0) key.resize(key.size() - 4);
  return key;
}

Display* current = nullptr;
const DisplayDriver* current_driver = nullptr;
// Stays empty for a shared display, so closing that one never deletes it.
std::unique_ptr<Display> owned;  // the current display when its driver made it for this opening
std::string status;
void (*keep_hook)() = nullptr;

// Each callback checks current again, since a display may have closed since the last turn.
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

void SetKeepHook(void (*keep)()) { keep_hook = keep; }

void RunKeepHook() {
  if (keep_hook == nullptr) return;
  // The destructor allows waits again however the hook is left.
  struct NoWaits {
    NoWaits() { SetCommitMayWait(false); }
    ~NoWaits() { SetCommitMayWait(true); }
  } no_waits;
  keep_hook();
}

void RefreshDisplay() {
  if (current != nullptr) current->Refresh();
}

bool DisplayCan(DisplayAbility ability) {
  return current_driver != nullptr && (current_driver->abilities & ability) != 0;
}

bool DefaultDisplayCan(DisplayAbility ability) {
  const int index = FindDisplayDriver("WINDOW");
  return index >= 0 && (DisplayDrivers()[static_cast<size_t>(index)]->abilities & ability) != 0;
}

int FindDisplayDriver(std::string_view name) {
  const std::string key = DriverKey(name);
  const std::span<const DisplayDriver* const> drivers = DisplayDrivers();
  for (size_t i = 0; i < drivers.size(); ++i)
    if (key == drivers[i]->name) return static_cast<int>(i);
  return -1;
}

bool OpenDisplay(int index, int width, int height) {
  // The old display closes before the index is checked, so a failed call leaves none open.
  CloseDisplay();
  const std::span<const DisplayDriver* const> drivers = DisplayDrivers();
  if (index < 0 || static_cast<size_t>(index) >= drivers.size()) return false;
  const DisplayDriver& driver = *drivers[static_cast<size_t>(index)];
  Display* display = driver.make();
  // A fresh display whose Open fails is deleted on return; a shared one is left to its backend.
  std::unique_ptr<Display> made(driver.shared ? nullptr : display);
  if (display == nullptr || !display->Open(width, height)) return false;
  owned = std::move(made);
  current = display;
  current_driver = &driver;
  SetSpeakerHeard((driver.abilities & kDisplaySounds) != 0);
  SetHostTurn(&kDisplayTurn);
  // Hands over a line that was set while no display was open.
  if (!status.empty()) display->SetStatus(status);
  return true;
}

void CloseDisplay() {
  if (current == nullptr) return;
  Display* display = current;
  // Cleared before Close, so whatever runs during closing finds no current display.
  current = nullptr;
  current_driver = nullptr;
  SetSpeakerHeard(false);
  SetHostTurn(nullptr);
  ForgetIdleWakes();
  display->Close();
  owned.reset();
}

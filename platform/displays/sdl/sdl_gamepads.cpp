#include "platform/displays/sdl/sdl_gamepads.h"

#include <SDL.h>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/pc/bios_keyboard.h"

namespace {

constexpr double kAxisRange = 32767.0;

// The inodes of this process's kernel device-event sockets (udev's monitor).
std::vector<unsigned long> UeventSocketInodes() {
  std::vector<unsigned long> inodes;
  FILE* f = std::fopen("/proc/self/net/netlink", "r");
  if (f == nullptr) return inodes;
  char line[512];
  if (std::fgets(line, sizeof line, f) != nullptr) {  // the heading
    while (std::fgets(line, sizeof line, f) != nullptr) {
      // sk Eth Pid Groups Rmem Wmem Dump Locks Drops Inode
      char sk[32];
      int protocol = -1;
      unsigned long pid = 0, inode = 0;
      char groups[32], rmem[32], wmem[32], dump[32], locks[32], drops[32];
      if (std::sscanf(line, "%31s %d %lu %31s %31s %31s %31s %31s %31s %lu", sk, &protocol, &pid, groups, rmem,
                      wmem, dump, locks, drops, &inode) == 10 &&
          protocol == 15) {  // NETLINK_KOBJECT_UEVENT
        inodes.push_back(inode);
      }
    }
  }
  std::fclose(f);
  return inodes;
}

}  // namespace

SdlGamepads::~SdlGamepads() { Close(); }

void SdlGamepads::Start() {
  if (started_) return;
  started_ = true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
  subsystem_ = true;
  SDL_GameControllerEventState(SDL_ENABLE);
  FindWakeDescriptors();
}

void SdlGamepads::Close() {
  for (SDL_GameController* c : open_) SDL_GameControllerClose(c);
  open_.clear();
  // The next Start begins afresh (SDL reads its joystick hints as it starts).
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  subsystem_ = false;
  pressed_.clear();
  stick_x_ = stick_y_ = 0;
  walk_.Hold(nullptr, 0);
  wake_fds_.clear();
  started_ = false;
}

bool SdlGamepads::Handle(const SDL_Event& event, uint64_t now) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which)) {
        if (std::find(open_.begin(), open_.end(), c) == open_.end()) open_.push_back(c);
      }
      FindWakeDescriptors();
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (auto it = open_.begin(); it != open_.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == event.cdevice.which) {
          SDL_GameControllerClose(*it);
          open_.erase(it);
          break;
        }
      }
      if (open_.empty()) {  // nothing held any more
        pressed_.clear();
        stick_x_ = stick_y_ = 0;
        Update(now);
      }
      FindWakeDescriptors();
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const PadButton* b = PadButtonForSdl(event.cbutton.button);
      if (b == nullptr) return true;
      const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
      if (!b->walks) {
        if (down) BiosStoreKey(b->key);
        return true;
      }
      pressed_.erase(std::remove(pressed_.begin(), pressed_.end(), b), pressed_.end());
      if (down) pressed_.push_back(b);
      Update(now);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick_x_ = event.caxis.value / kAxisRange;
      else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick_y_ = event.caxis.value / kAxisRange;
      else return true;
      Update(now);
      return true;
    default:
      return false;
  }
}

void SdlGamepads::Update(uint64_t now) {
  walk_.Hold(!pressed_.empty() ? pressed_.back() : StickDirection(stick_x_, stick_y_), now);
}

void SdlGamepads::Step(uint64_t now) {
  if (const uint16_t key = walk_.Due(now, BiosKeyCount() == 0)) BiosStoreKey(key);
}

// SDL reads the gamepads when it pumps, but has no thread of its own that would
// wake the display's sleep: the sleep watches the same descriptors (the opened
// input devices, and the inotify or udev watch that reports new ones).
void SdlGamepads::FindWakeDescriptors() {
  wake_fds_.clear();
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) return;
  const std::vector<unsigned long> uevents = UeventSocketInodes();
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    const int fd = std::atoi(entry->d_name);
    if (fd == dirfd(dir)) continue;
    char target[256];
    const std::string path = std::string("/proc/self/fd/") + entry->d_name;
    const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
    if (n <= 0) continue;
    target[n] = '\0';
    const std::string t(target);
    unsigned long inode = 0;
    const bool device = t.rfind("/dev/input/", 0) == 0 || t.rfind("/dev/hidraw", 0) == 0;
    const bool watch = t == "anon_inode:inotify";
    const bool uevent = std::sscanf(target, "socket:[%lu]", &inode) == 1 &&
                        std::find(uevents.begin(), uevents.end(), inode) != uevents.end();
    if (device || watch || uevent) wake_fds_.push_back(fd);
  }
  closedir(dir);
}

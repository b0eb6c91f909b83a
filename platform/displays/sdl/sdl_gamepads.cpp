#include "platform/displays/sdl/sdl_gamepads.h"

#include <SDL.h>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>


namespace {

// SDL axis values run from -32768 to 32767, so 16384 becomes about 0.5 and the negative end falls
// just past -1.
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
      // Requiring all ten conversions skips short or malformed rows, whose inode would still be 0.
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
  for (const Pad& pad : open_) SDL_GameControllerClose(pad.controller);
  open_.clear();
  // The next Start begins afresh (SDL reads its joystick hints as it starts).
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  subsystem_ = false;
  wake_fds_.clear();
  started_ = false;
}

bool SdlGamepads::Handle(const SDL_Event& event, HostInput& input, uint64_t now) {
  const auto find = [this](int id) {
    return std::find_if(open_.begin(), open_.end(), [id](const Pad& pad) { return pad.id == id; });
  };
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which)) {
        const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        if (find(id) == open_.end()) open_.push_back(Pad{c, id});
      }
      FindWakeDescriptors();
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (const auto it = find(event.cdevice.which); it != open_.end()) {
        SDL_GameControllerClose(it->controller);
        open_.erase(it);
      }
      input.PadGone(event.cdevice.which, now);  // nothing of it is held any more
      FindWakeDescriptors();
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      input.PadButtonChange(event.cbutton.which, PadButtonForSdl(event.cbutton.button),
                            event.type == SDL_CONTROLLERBUTTONDOWN, now);
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      const auto it = find(event.caxis.which);
      if (it == open_.end()) return true;
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) it->x = event.caxis.value / kAxisRange;
      else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) it->y = event.caxis.value / kAxisRange;
      else return true;
      input.PadStick(it->id, it->x, it->y, now);
      return true;
    }
    default:
      return false;
  }
}

// SDL reads the gamepads when it pumps, but has no thread of its own that would
// wake the display's sleep: the sleep watches the same descriptors (the opened
// input devices, and the inotify or udev watch that reports new ones).
void SdlGamepads::FindWakeDescriptors() {
  // Cleared before anything can fail, so an early return leaves an empty list rather than stale
  // descriptor numbers.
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
    // readlink adds no terminator, so one byte is kept back for it.
    const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
    if (n <= 0) continue;
    target[n] = '\0';
    const std::string t(target);
    unsigned long inode = 0;
    const bool device = t.rfind("/dev/input/", 0) == 0 || t.rfind("/dev/hidraw", 0) == 0;
    const bool watch = t == "anon_inode:inotify";
    // A target such as socket:[4711] yields inode 4711, which counts only if the netlink table
    // listed it; other sockets of the process are left out.
    const bool uevent = std::sscanf(target, "socket:[%lu]", &inode) == 1 &&
                        std::find(uevents.begin(), uevents.end(), inode) != uevents.end();
    if (device || watch || uevent) wake_fds_.push_back(fd);
  }
  closedir(dir);
}

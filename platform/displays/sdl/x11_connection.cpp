#include "platform/displays/sdl/x11_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <poll.h>
#include <setjmp.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::atomic<bool> lost{false};
int connection_fd = -1;
// Whether the calls of X11RunUnlessLost run, and where a loss they find returns to.
volatile std::sig_atomic_t calls_running = 0;

#if defined(SDL_VIDEO_DRIVER_X11)

sigjmp_buf calls_return;

using EventsQueued = int (*)(Display*, int);
Display* connection = nullptr;
EventsQueued events_queued = nullptr;

// Xlib's handler types, looked up at run time in the libX11 that SDL loaded:
// no Xlib link of our own.
using IoErrorHandler = int (*)(Display*);
using IoExitHandler = void (*)(Display*, void*);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
using SetIoExitHandler = void (*)(Display*, IoExitHandler, void*);
using ConnectionNumber = int (*)(Display*);

// Called once the connection has failed; Xlib then calls the exit handler.
int OnIoError(Display*) {
  if (!lost.exchange(true)) {
    static const char kMessage[] = "Labyrinthe: lost the connection to the X server.\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    // The run time ends the program at the next pump, as after a hangup.
    std::raise(SIGHUP);
  }
  // Returning would go back into the call that found the loss, and one that
  // waits for an event (SDL's, as a window is hidden) would spin forever.
  if (calls_running) {
    calls_running = 0;
    siglongjmp(calls_return, 1);
  }
  return 0;
}

// Returning lets the program go on to its exit procedure instead of exit(1).
void OnIoExit(Display*, void*) {}

template <typename F>
F Lookup(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

// The resource manager's calls, looked up as the handlers are.
using XrmDatabase = struct _XrmHashBucketRec*;
using ResourceString = char* (*)(Display*);
using GetDatabase = XrmDatabase (*)(Display*);
using SetDatabase = void (*)(Display*, XrmDatabase);
using StringDatabase = XrmDatabase (*)(const char*);
using CombineFile = int (*)(const char*, XrmDatabase*, int);
using DestroyDatabase = void (*)(XrmDatabase);
using Initialize = void (*)();
Display* resources_for = nullptr;  // the connection whose database is ours
XrmDatabase resources = nullptr;

#endif

}  // namespace

void WatchX11Connection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  connection_fd = -1;
  connection = nullptr;
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  if (const auto number = Lookup<ConnectionNumber>("XConnectionNumber")) connection_fd = number(info.info.x11.display);
  connection = info.info.x11.display;
  events_queued = Lookup<EventsQueued>("XEventsQueued");
  const auto set_handler = Lookup<SetIoErrorHandler>("XSetIOErrorHandler");
  if (set_handler == nullptr) return;
  set_handler(OnIoError);
  // libX11 1.7 and later: without it Xlib still calls exit(1) after the handler,
  // and the closed display no longer touches the connection in the destructors.
  if (const auto set_exit = Lookup<SetIoExitHandler>("XSetIOErrorExitHandler")) {
    set_exit(info.info.x11.display, OnIoExit, nullptr);
  }
#else
  (void)window;
#endif
}

bool X11ConnectionLost() { return lost.load(); }

bool X11RunUnlessLost(void (*calls)(SDL_Window*), SDL_Window* window) {
  if (lost.load()) return false;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (sigsetjmp(calls_return, 1) != 0) return false;
  calls_running = 1;
#endif
  calls(window);
  calls_running = 0;
  return true;
}

int X11ConnectionFd() { return connection_fd; }

namespace {
uint64_t input_looks = 0;
}  // namespace

uint64_t X11InputLooks() { return input_looks; }

bool X11InputWaiting() {
  ++input_looks;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (connection_fd < 0 || connection == nullptr || events_queued == nullptr || lost.load()) return true;
  if (events_queued(connection, QueuedAlready) > 0) return true;
  pollfd socket{connection_fd, POLLIN, 0};
  return poll(&socket, 1, 0) != 0;
#else
  return true;
#endif
}

void X11ReadResourcesOnce(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (resources_for != nullptr || window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
      info.subsystem != SDL_SYSWM_X11) {
    return;
  }
  Display* display = info.info.x11.display;
  const auto manager_string = Lookup<ResourceString>("XResourceManagerString");
  const auto get = Lookup<GetDatabase>("XrmGetDatabase");
  const auto set = Lookup<SetDatabase>("XrmSetDatabase");
  const auto from_string = Lookup<StringDatabase>("XrmGetStringDatabase");
  const auto combine_file = Lookup<CombineFile>("XrmCombineFileDatabase");
  const auto initialize = Lookup<Initialize>("XrmInitialize");
  if (manager_string == nullptr || get == nullptr || set == nullptr || from_string == nullptr ||
      combine_file == nullptr || initialize == nullptr) {
    return;
  }
  // Xlib keeps what the server holds; only the files are read again: the
  // user's, then XENVIRONMENT's or the host's, as XGetDefault reads them.
  if (manager_string(display) != nullptr || get(display) != nullptr) return;
  initialize();
  XrmDatabase db = nullptr;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') combine_file((std::string(home) + "/.Xdefaults").c_str(), &db, 1);
  if (const char* environment = std::getenv("XENVIRONMENT"); environment != nullptr) {
    combine_file(environment, &db, 1);
  } else if (home != nullptr && home[0] != '\0') {
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) combine_file((std::string(home) + "/.Xdefaults-" + host).c_str(), &db, 1);
  }
  if (db == nullptr) db = from_string("");  // nothing: kept as an empty database
  if (db == nullptr) return;
  set(display, db);
  resources_for = display;
  resources = db;
#else
  (void)window;
#endif
}

void X11ForgetResources() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (resources_for == nullptr) return;
  const auto get = Lookup<GetDatabase>("XrmGetDatabase");
  const auto set = Lookup<SetDatabase>("XrmSetDatabase");
  const auto destroy = Lookup<DestroyDatabase>("XrmDestroyDatabase");
  // After a loss nothing of Xlib is called: the program is ending.
  if (!lost.load() && get != nullptr && set != nullptr && destroy != nullptr && get(resources_for) == resources) {
    set(resources_for, nullptr);
    destroy(resources);
  }
  resources_for = nullptr;
  resources = nullptr;
#endif
}

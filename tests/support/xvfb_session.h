#pragma once
// The real game in a window of its own X server (Xvfb), watched through Xlib:
// processes started and ended by the test, every wait bounded and woken by
// what it waits for (the server's display number, an X event, a process's
// end), never by a timer.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "support/scratch_folder.h"

extern char** environ;

namespace xvfb {

using Clock = std::chrono::steady_clock;

// What remains of a bound, in milliseconds for poll (0 once it has passed).
inline int Remaining(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

inline Clock::time_point In(int seconds) { return Clock::now() + std::chrono::seconds(seconds); }

// A child process: argv, this environment with `env` changed (an empty value
// removes the variable), standard output and error into files, and fd3 (when
// not -1) as its descriptor 3.
class Process {
 public:
  Process() = default;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process() { Kill(); }

  bool Start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
             const std::string& out_path = "/dev/null", const std::string& err_path = "/dev/null", int fd3 = -1) {
    std::vector<std::string> vars;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string var(*e);
      if (!env.contains(var.substr(0, var.find('=')))) vars.push_back(var);
    }
    for (const auto& [name, value] : env) {
      if (!value.empty()) vars.push_back(name + "=" + value);
    }
    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (std::string& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    // Everything the child needs is made before the fork: it only opens,
    // duplicates and executes.
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      // The child ends with the test, even when the test is killed.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(127);
      const int in = open("/dev/null", O_RDONLY);
      const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
      if (fd3 == 3 ? fcntl(3, F_SETFD, 0) < 0 : fd3 >= 0 && dup2(fd3, 3) < 0) _exit(127);
      execve(args[0], args.data(), envp.data());
      _exit(127);
    }
    pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    return pidfd_ >= 0;
  }

  // Waits for the process to end (bounded); gives its exit code, or 128 + the
  // signal that ended it. False if it still runs at the deadline.
  bool Wait(Clock::time_point deadline, int& code) {
    if (pid_ < 0) return false;
    pollfd p{pidfd_, POLLIN, 0};
    if (poll(&p, 1, Remaining(deadline)) <= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, 0) != pid_) return false;
    Forget();
    code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
  }

  // Asks the process to end, then makes it if it does not within a few seconds.
  void Stop() {
    if (pid_ < 0) return;
    kill(pid_, SIGTERM);
    int code = 0;
    if (!Wait(In(10), code)) Kill();
  }

  void Kill() {
    if (pid_ < 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    Forget();
  }

  bool Running() const { return pid_ >= 0; }

 private:
  void Forget() {
    if (pidfd_ >= 0) close(pidfd_);
    pidfd_ = -1;
    pid_ = -1;
  }
  pid_t pid_ = -1;
  int pidfd_ = -1;
};

// Runs a program to its end (bounded); its exit code, or -1.
inline int Run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env) {
  Process p;
  int code = -1;
  if (!p.Start(argv, env) || !p.Wait(In(30), code)) return -1;
  return code;
}

// An Xvfb server of one screen, on a display number it chose itself free, and
// known once it is ready for clients (-displayfd).
class Server {
 public:
  explicit Server(const std::string& screen) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    const bool started = process_.Start({XVFB_PROGRAM, "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp"},
                                        {}, "/dev/null", "/dev/null", fds[1]);
    close(fds[1]);
    std::string number;
    const auto deadline = In(30);
    while (started) {
      pollfd p{fds[0], POLLIN, 0};
      if (poll(&p, 1, Remaining(deadline)) <= 0) break;
      char c = 0;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~Server() { process_.Stop(); }
  // ":N", or empty when the server did not start.
  const std::string& Name() const { return name_; }

 private:
  Process process_;
  std::string name_;
};

// The test's own connection to the server, watching the top-level windows.
class Watch {
 public:
  explicit Watch(const std::string& name) {
    // A window gone meanwhile (the game ended) is an error of the server, not of the test.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    display_ = XOpenDisplay(name.c_str());
    if (display_ == nullptr) return;
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask | PropertyChangeMask);
    XSync(display_, False);
  }
  ~Watch() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  Display* display() const { return display_; }

  // Takes events until `done` says so (bounded); whether it did.
  bool Until(Clock::time_point deadline, const std::function<bool(const XEvent&)>& done) {
    if (display_ == nullptr) return false;
    for (;;) {
      while (XPending(display_) > 0) {
        XEvent e;
        XNextEvent(display_, &e);
        if (done(e)) return true;
      }
      pollfd p{ConnectionNumber(display_), POLLIN, 0};
      if (poll(&p, 1, Remaining(deadline)) <= 0) return false;
    }
  }

  // The game's window (its WM_NAME starts "Labyrinthe") once it is mapped from
  // now on, its property changes and size watched too; 0 if none is within
  // the bound. A window manager maps it inside a frame of its own.
  Window MappedWindow(Clock::time_point deadline) {
    const Window root = DefaultRootWindow(display_);
    auto ours = [&](Window w) {
      Atom type = None;
      return Property(w, "WM_NAME", type).rfind("Labyrinthe", 0) == 0;
    };
    auto mapped = [&](Window w) {
      XWindowAttributes a;
      return XGetWindowAttributes(display_, w, &a) != 0 && a.map_state != IsUnmapped;
    };
    Window found = 0;
    Until(deadline, [&](const XEvent& e) {
      if (e.type == CreateNotify && e.xcreatewindow.parent == root && !e.xcreatewindow.override_redirect) {
        const Window w = e.xcreatewindow.window;
        XSelectInput(display_, w, PropertyChangeMask | StructureNotifyMask);
        if (mapped(w) && ours(w)) found = w;  // mapped before it was watched
      } else if (e.type == MapNotify && ours(e.xmap.window)) {
        found = e.xmap.window;
      }
      return found != 0;
    });
    return found;
  }

  // A property of 8-bit items as the server holds it; `type` is set to its type.
  std::string Property(Window w, const char* name, Atom& type) {
    type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string value;
    if (XGetWindowProperty(display_, w, XInternAtom(display_, name, False), 0, 4096, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr) {
      if (format == 8) value.assign(reinterpret_cast<const char*>(data), count);
      XFree(data);
    }
    return value;
  }

  Atom Intern(const char* name) { return XInternAtom(display_, name, False); }

  // Waits until the root window has the property (bounded).
  bool RootHas(const char* name, Clock::time_point deadline) {
    const Window root = DefaultRootWindow(display_);
    const Atom atom = Intern(name);
    Atom type = None;
    auto has = [&] {
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      const bool found = XGetWindowProperty(display_, root, atom, 0, 1, False, AnyPropertyType, &type, &format,
                                            &count, &after, &data) == Success &&
                         type != None;
      if (data != nullptr) XFree(data);
      return found;
    };
    if (has()) return true;
    return Until(deadline, [&](const XEvent& e) {
      return e.type == PropertyNotify && e.xproperty.window == root && e.xproperty.atom == atom && has();
    });
  }

  // Waits until the window has this size (bounded).
  bool SizeIs(Window w, int width, int height, Clock::time_point deadline) {
    XWindowAttributes a;
    if (XGetWindowAttributes(display_, w, &a) != 0 && a.width == width && a.height == height) return true;
    return Until(deadline, [&](const XEvent& e) {
      return e.type == ConfigureNotify && e.xconfigure.window == w && e.xconfigure.width == width &&
             e.xconfigure.height == height;
    });
  }

  // Waits until the window's `name` property satisfies `ok` (bounded); its value.
  std::string PropertyWhen(Window w, const char* name, Clock::time_point deadline,
                           const std::function<bool(const std::string&)>& ok) {
    const Atom atom = Intern(name);
    Atom type = None;
    std::string value = Property(w, name, type);
    if (ok(value)) return value;
    Until(deadline, [&](const XEvent& e) {
      if (e.type != PropertyNotify || e.xproperty.window != w || e.xproperty.atom != atom) return false;
      value = Property(w, name, type);
      return ok(value);
    });
    return value;
  }

 private:
  Display* display_ = nullptr;
};

// A window's picture as the server holds it, as 0xRRGGBB with each channel
// taken to 8 bits from however many the visual has.
struct Picture {
  int width = 0, height = 0, depth = 0;
  std::vector<uint32_t> rgb;
  uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
};

inline uint32_t Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  const unsigned long top = mask >> shift;
  return static_cast<uint32_t>((((pixel & mask) >> shift) * 255 + top / 2) / top);
}

inline Picture ReadPicture(Display* d, Window w) {
  Picture p;
  XWindowAttributes a;
  if (XGetWindowAttributes(d, w, &a) == 0) return p;
  XImage* image = XGetImage(d, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes,
                            ZPixmap);
  if (image == nullptr) return p;
  p.width = a.width;
  p.height = a.height;
  p.depth = a.depth;
  p.rgb.resize(static_cast<size_t>(a.width) * static_cast<size_t>(a.height));
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const unsigned long v = XGetPixel(image, x, y);
      p.rgb[static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)] =
          Channel(v, a.visual->red_mask) << 16 | Channel(v, a.visual->green_mask) << 8 |
          Channel(v, a.visual->blue_mask);
    }
  }
  XDestroyImage(image);
  return p;
}

// A folder of the test's own, gone with it.
class WorkFolder : public ScratchFolder {
 public:
  WorkFolder() : ScratchFolder("qzlaby-xvfb") {}
  const std::string& Path() const { return path(); }
  std::string Read(const std::string& name) const {
    std::ifstream in(*this / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

}  // namespace xvfb

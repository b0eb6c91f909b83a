#include "platform/displays/sdl/x11_present.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "platform/displays/sdl/x11_connection.h"

namespace {

// Decodes one UTF-8 character; advances text. Malformed bytes give U+FFFD.
char32_t NextCharacter(const char*& text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  char32_t c = p[0];
  const int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0) {
    ++text;
    return 0xFFFD;
  }
  if (extra > 0) c &= 0x3F >> extra;
  for (int i = 1; i <= extra; ++i) {
    if ((p[i] & 0xC0) != 0x80) {
      text += i;
      return 0xFFFD;
    }
    c = (c << 6) | (p[i] & 0x3F);
  }
  text += 1 + extra;
  return c;
}

}  // namespace

std::string Latin1Title(const char* utf8) {
  std::string latin1;
  for (const char* p = utf8; *p != '\0';) {
    const char32_t c = NextCharacter(p);
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) continue;  // control characters
    if (c <= 0xFF) {
      latin1 += static_cast<char>(c);
    } else if (c == U'\u2010' || c == U'\u2011' || c == U'\u2012' || c == U'\u2013' || c == U'\u2014' ||
               c == U'\u2015' || c == U'\u2212') {
      latin1 += '-';
    } else if (c == U'\u2018' || c == U'\u2019') {
      latin1 += '\'';
    } else if (c == U'\u201C' || c == U'\u201D') {
      latin1 += '"';
    } else if (c == U'\u2026') {
      latin1 += "...";
    } else {
      latin1 += '?';
    }
  }
  return latin1;
}

#if defined(SDL_VIDEO_DRIVER_X11)

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace {

// Xlib's calls, looked up at run time in the libX11 that SDL loaded.
struct Xlib {
  decltype(&XCreateImage) create_image = nullptr;
  decltype(&XPutImage) put_image = nullptr;
  decltype(&XCreateGC) create_gc = nullptr;
  decltype(&XFreeGC) free_gc = nullptr;
  decltype(&XFlush) flush = nullptr;
  decltype(&XGetWindowAttributes) get_attributes = nullptr;
  decltype(&XSelectInput) select_input = nullptr;
  decltype(&XInternAtoms) intern_atoms = nullptr;
  decltype(&XChangeProperty) change_property = nullptr;
  bool ok = false;
};

template <typename F>
F Lookup(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

const Xlib& Calls() {
  static const Xlib calls = [] {
    Xlib x;
    x.create_image = Lookup<decltype(&XCreateImage)>("XCreateImage");
    x.put_image = Lookup<decltype(&XPutImage)>("XPutImage");
    x.create_gc = Lookup<decltype(&XCreateGC)>("XCreateGC");
    x.free_gc = Lookup<decltype(&XFreeGC)>("XFreeGC");
    x.flush = Lookup<decltype(&XFlush)>("XFlush");
    x.get_attributes = Lookup<decltype(&XGetWindowAttributes)>("XGetWindowAttributes");
    x.select_input = Lookup<decltype(&XSelectInput)>("XSelectInput");
    x.intern_atoms = Lookup<decltype(&XInternAtoms)>("XInternAtoms");
    x.change_property = Lookup<decltype(&XChangeProperty)>("XChangeProperty");
    x.ok = x.create_image && x.put_image && x.create_gc && x.free_gc && x.flush && x.get_attributes &&
           x.select_input && x.intern_atoms && x.change_property;
    return x;
  }();
  return calls;
}

// The most image data sent in the request stream at one present.
constexpr size_t kMaxStreamBytes = 128 * 1024;

// What is kept of the one window the display has.
struct Target {
  SDL_Window* window = nullptr;
  Display* display = nullptr;
  Window xwindow = 0;
  GC gc = nullptr;
  Visual* visual = nullptr;
  int depth = 0;
  long events = 0;  // the window's event mask, as SDL chose it
  Atom net_wm_name = None, utf8_string = None;  // asked for at the first title
  bool known = false;  // display, window and mask found
  bool usable = false;  // for image data too
};
Target target;

// Looks the window up once (one round trip); whether it is an X11 window.
bool Prepare(SDL_Window* window) {
  if (target.window == window) return target.known;
  X11ForgetWindow(target.window);
  target = Target{};
  target.window = window;
  const Xlib& x = Calls();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!x.ok || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  XWindowAttributes attributes;
  if (x.get_attributes(info.info.x11.display, info.info.x11.window, &attributes) == 0) return false;
  target.display = info.info.x11.display;
  target.xwindow = info.info.x11.window;
  target.visual = attributes.visual;
  target.depth = attributes.depth;
  target.events = attributes.your_event_mask;
  target.known = true;
  target.gc = x.create_gc(target.display, target.xwindow, 0, nullptr);
  target.usable = target.gc != nullptr && target.depth == 24;
  return true;
}

}  // namespace

bool X11SendRects(SDL_Window* window, SDL_Surface* surface, const SDL_Rect* rects, int count) {
  if (window == nullptr || surface == nullptr || X11ConnectionLost() || surface->format->BytesPerPixel != 4) {
    return false;
  }
  if (!Prepare(window) || !target.usable) return false;
  // Much data fills the socket, and the writes would wait on the server: then
  // SDL's shared memory costs less, its one round trip included.
  size_t bytes = 0;
  for (int i = 0; i < count; ++i) bytes += static_cast<size_t>(rects[i].w) * static_cast<size_t>(rects[i].h) * 4;
  if (bytes > kMaxStreamBytes) return false;
  const Xlib& x = Calls();
  // The surface's own memory, described to Xlib without a copy.
  XImage* image = x.create_image(target.display, target.visual, static_cast<unsigned>(target.depth), ZPixmap, 0,
                                 static_cast<char*>(surface->pixels), static_cast<unsigned>(surface->w),
                                 static_cast<unsigned>(surface->h), 32, surface->pitch);
  if (image == nullptr) return false;
  if (image->bits_per_pixel != 32) {
    image->data = nullptr;
    XDestroyImage(image);
    return false;
  }
  for (int i = 0; i < count; ++i) {
    const SDL_Rect& r = rects[i];
    x.put_image(target.display, target.xwindow, target.gc, image, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
                static_cast<unsigned>(r.h));
  }
  x.flush(target.display);
  image->data = nullptr;  // the surface's, not Xlib's to free
  XDestroyImage(image);
  return true;
}

void X11SetTitle(SDL_Window* window, const char* utf8) {
  if (window == nullptr || X11ConnectionLost()) return;
  if (!Prepare(window)) {
    SDL_SetWindowTitle(window, utf8);
    return;
  }
  const Xlib& x = Calls();
  if (target.net_wm_name == None) {
    char names[][16] = {"_NET_WM_NAME", "UTF8_STRING"};
    char* list[] = {names[0], names[1]};
    Atom atoms[2] = {None, None};
    if (x.intern_atoms(target.display, list, 2, False, atoms) != 0) {
      target.net_wm_name = atoms[0];
      target.utf8_string = atoms[1];
    }
  }
  // The server sends no notice for a change made while the window does not
  // ask for them; requests are taken in order, so no other notice is lost
  // but one that would come in the same instant.
  const bool quiet = (target.events & PropertyChangeMask) != 0;
  if (quiet) x.select_input(target.display, target.xwindow, target.events & ~PropertyChangeMask);
  // SDL keeps its copy of the title, but converts it through the locale, which
  // is "C" here: the two names are then set again as they should be.
  SDL_SetWindowTitle(window, utf8);
  if (target.net_wm_name != None) {
    x.change_property(target.display, target.xwindow, target.net_wm_name, target.utf8_string, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(utf8), static_cast<int>(std::strlen(utf8)));
  }
  const std::string latin1 = Latin1Title(utf8);
  x.change_property(target.display, target.xwindow, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(latin1.data()), static_cast<int>(latin1.size()));
  if (quiet) x.select_input(target.display, target.xwindow, target.events);
  x.flush(target.display);
}

void X11ForgetWindow(SDL_Window* window) {
  if (window == nullptr || target.window != window) return;
  if (target.gc != nullptr && !X11ConnectionLost()) Calls().free_gc(target.display, target.gc);
  target = Target{};
}

#else

bool X11SendRects(SDL_Window*, SDL_Surface*, const SDL_Rect*, int) { return false; }
void X11SetTitle(SDL_Window* window, const char* utf8) { SDL_SetWindowTitle(window, utf8); }
void X11ForgetWindow(SDL_Window*) {}

#endif

#include "platform/displays/sdl/x11_present.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <cstddef>

#include "platform/displays/sdl/x11_connection.h"

#if defined(SDL_VIDEO_DRIVER_X11)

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
    x.ok = x.create_image && x.put_image && x.create_gc && x.free_gc && x.flush && x.get_attributes &&
           x.select_input;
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
  if (!Prepare(window) || (target.events & PropertyChangeMask) == 0) {
    SDL_SetWindowTitle(window, utf8);
    return;
  }
  // The server sends no notice for a change made while the window does not
  // ask for them; requests are taken in order, so no other notice is lost
  // but one that would come in the same instant.
  const Xlib& x = Calls();
  x.select_input(target.display, target.xwindow, target.events & ~PropertyChangeMask);
  SDL_SetWindowTitle(window, utf8);
  x.select_input(target.display, target.xwindow, target.events);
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

#include "platform/displays/sdl/x11_present.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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
  // A visual SDL has no surface for, the picture converted to it here.
  bool convertible = false;  // a TrueColor or DirectColor visual of 32-bit pixels
  uint32_t channels[3][256] = {};  // each 8-bit red, green, blue as the visual's bits
  SDL_Surface* surface = nullptr;  // 0xRRGGBB, the window's size
  std::vector<uint32_t> converted;  // what is sent, in the visual's pixels
};
Target target;

const char* VisualClassName(int c) {
  switch (c) {
    case StaticGray: return "StaticGray";
    case GrayScale: return "GrayScale";
    case StaticColor: return "StaticColor";
    case PseudoColor: return "PseudoColor";
    case TrueColor: return "TrueColor";
    case DirectColor: return "DirectColor";
    default: return "unknown";
  }
}

// Each 8-bit channel value as the bits of `mask`, rounded to the nearest.
void ChannelTable(unsigned long mask, uint32_t* table) {
  int shift = 0;
  while (shift < 32 && ((mask >> shift) & 1) == 0) ++shift;
  const uint64_t top = shift < 32 ? mask >> shift : 0;
  for (uint32_t c = 0; c < 256; ++c) table[c] = static_cast<uint32_t>(((c * top + 127) / 255) << shift);
}

// Whether the picture can be converted to the window's visual; says why not once.
bool PrepareConversion() {
  const Visual* v = target.visual;
  int bits_per_pixel = 0;
  // SDL gives a DirectColor window a colour map of straight ramps: its pixels
  // then mean what a TrueColor visual's do.
  if (v != nullptr && (v->c_class == TrueColor || v->c_class == DirectColor)) {
    if (XImage* probe = Calls().create_image(target.display, target.visual, static_cast<unsigned>(target.depth),
                                             ZPixmap, 0, nullptr, 1, 1, 32, 0)) {
      bits_per_pixel = probe->bits_per_pixel;
      XDestroyImage(probe);
    }
  }
  if (bits_per_pixel == 32) {
    ChannelTable(v->red_mask, target.channels[0]);
    ChannelTable(v->green_mask, target.channels[1]);
    ChannelTable(v->blue_mask, target.channels[2]);
    return true;
  }
  char reason[200];
  const int n = std::snprintf(reason, sizeof reason,
                              "Labyrinthe: the X screen cannot show the window: its visual is %d-bit %s, and the "
                              "game needs a TrueColor or DirectColor visual of 15 bits or more.\n",
                              target.depth, v != nullptr ? VisualClassName(v->c_class) : "unknown");
  if (n > 0) [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, reason, static_cast<size_t>(n));
  return false;
}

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
  // SDL knows the pixels of every visual it can make a surface for.
  if (SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_UNKNOWN) {
    target.convertible = target.gc != nullptr && PrepareConversion();
  }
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

SDL_Surface* X11ConvertedSurface(SDL_Window* window) {
  if (window == nullptr || X11ConnectionLost() || SDL_GetWindowPixelFormat(window) != SDL_PIXELFORMAT_UNKNOWN) {
    return nullptr;
  }
  if (!Prepare(window) || !target.convertible) return nullptr;
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window, &w, &h);
  if (w <= 0 || h <= 0) return nullptr;
  if (target.surface == nullptr || target.surface->w != w || target.surface->h != h) {
    SDL_FreeSurface(target.surface);
    target.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    target.converted.assign(target.surface != nullptr ? static_cast<size_t>(w) * static_cast<size_t>(h) : 0, 0);
  }
  return target.surface;
}

bool X11SendConverted(SDL_Window* window, const SDL_Rect* rects, int count) {
  if (window == nullptr || target.window != window || target.surface == nullptr || X11ConnectionLost()) {
    return false;
  }
  const Xlib& x = Calls();
  const SDL_Surface* s = target.surface;
  XImage* image = x.create_image(target.display, target.visual, static_cast<unsigned>(target.depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(target.converted.data()), static_cast<unsigned>(s->w),
                                 static_cast<unsigned>(s->h), 32, s->w * 4);
  if (image == nullptr) return false;
  for (int i = 0; i < count; ++i) {
    SDL_Rect r = rects[i];
    const SDL_Rect all{0, 0, s->w, s->h};
    if (!SDL_IntersectRect(&r, &all, &r)) continue;
    for (int y = r.y; y < r.y + r.h; ++y) {
      const auto* in = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                         static_cast<size_t>(y) * static_cast<size_t>(s->pitch));
      uint32_t* out = target.converted.data() + static_cast<size_t>(y) * static_cast<size_t>(s->w);
      for (int px = r.x; px < r.x + r.w; ++px) {
        const uint32_t c = in[px];
        out[px] = target.channels[0][(c >> 16) & 0xFF] | target.channels[1][(c >> 8) & 0xFF] |
                  target.channels[2][c & 0xFF];
      }
    }
    x.put_image(target.display, target.xwindow, target.gc, image, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
                static_cast<unsigned>(r.h));
  }
  x.flush(target.display);
  image->data = nullptr;  // the target's, not Xlib's to free
  XDestroyImage(image);
  return true;
}

bool X11WindowSize(SDL_Window* window, int& w, int& h) {
  if (window == nullptr || X11ConnectionLost() || !Prepare(window)) return false;
  XWindowAttributes attributes;
  if (Calls().get_attributes(target.display, target.xwindow, &attributes) == 0) return false;
  w = attributes.width;
  h = attributes.height;
  return true;
}

void X11ForgetWindow(SDL_Window* window) {
  if (window == nullptr || target.window != window) return;
  if (target.gc != nullptr && !X11ConnectionLost()) Calls().free_gc(target.display, target.gc);
  SDL_FreeSurface(target.surface);
  target = Target{};
}

#else

bool X11SendRects(SDL_Window*, SDL_Surface*, const SDL_Rect*, int) { return false; }
SDL_Surface* X11ConvertedSurface(SDL_Window*) { return nullptr; }
bool X11SendConverted(SDL_Window*, const SDL_Rect*, int) { return false; }
bool X11WindowSize(SDL_Window*, int&, int&) { return false; }
void X11SetTitle(SDL_Window* window, const char* utf8) { SDL_SetWindowTitle(window, utf8); }
void X11ForgetWindow(SDL_Window*) {}

#endif

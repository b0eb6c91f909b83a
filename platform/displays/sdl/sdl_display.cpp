#include "platform/displays/sdl/sdl_display.h"

#include <SDL.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/displays/sdl/screenshot_key.h"
#include "platform/displays/sdl/window_icon.h"
#include "platform/pc/clock.h"
#include "platform/displays/drivers.h"
#include "platform/pc/runtime.h"
#include "platform/displays/present_frame.h"
#include "platform/graphics/screen.h"
#include "platform/displays/sdl/x11_connection.h"
#include "platform/displays/sdl/x11_present.h"

namespace {

// The longest sleep in SDL's own wait, between looks for a termination signal.
constexpr int kLongestSdlWaitMs = 1000;
// SDL scancodes of the keypad's 1..9, 0 and decimal point.
constexpr int kKeypadFirst = SDL_SCANCODE_KP_1;
constexpr int kKeypadLast = SDL_SCANCODE_KP_PERIOD;

// How long SDL's video is tried again when it finds no screen although one is
// named: a session that starts the game with its X server may start it a
// moment before the server takes connections.
constexpr auto kScreenWait = std::chrono::seconds(1);
constexpr auto kScreenRetry = std::chrono::milliseconds(50);

// The largest whole factor at which the window fits the first display. The work
// area (the desktop less its panels) costs two round trips on X11: it is asked
// for only where the whole display would take a factor above 1.
int WindowScale(int width, int height) {
  SDL_Rect area{0, 0, width, height};
  if (SDL_GetDisplayBounds(0, &area) != 0 || FittingScale(area.w, area.h, width, height) <= 1) return 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) area = usable;
  return FittingScale(area.w, area.h, width, height);
}

// SDL's stand-ins without a screen: counted as no display unless asked for.
bool InvisibleVideoDriver(const char* name) {
  if (name == nullptr) return true;
  const std::string_view n(name);
  return n == "offscreen" || n == "dummy" || n == "evdev";
}

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] != '\0';
}

bool VideoDriverChosen() { return Named("SDL_VIDEODRIVER"); }

// Starts SDL's video on a screen, or on the driver the user chose; SDL's
// stand-ins without a screen count as none. Tried again for a while when a
// screen is named but not there yet.
bool StartVideo() {
  const auto until = std::chrono::steady_clock::now() + kScreenWait;
  for (;;) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      if (VideoDriverChosen() || !InvisibleVideoDriver(SDL_GetCurrentVideoDriver())) return true;
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if ((!Named("DISPLAY") && !Named("WAYLAND_DISPLAY")) || std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(kScreenRetry);
  }
}

}  // namespace

// Runs as each event is queued: pointer positions become screen pixels with the
// window's size and picture placement of that moment, so that motion queued
// before a resize or a fullscreen switch is not mapped with the size after it.
int SdlDisplay::MapPointer(void* self, SDL_Event* event) {
  const auto* display = static_cast<const SdlDisplay*>(self);
  int* x = nullptr;
  int* y = nullptr;
  uint32_t window_id = 0;
  if (event->type == SDL_MOUSEMOTION) {
    x = &event->motion.x;
    y = &event->motion.y;
    window_id = event->motion.windowID;
  } else if (event->type == SDL_MOUSEBUTTONDOWN || event->type == SDL_MOUSEBUTTONUP) {
    x = &event->button.x;
    y = &event->button.y;
    window_id = event->button.windowID;
  } else {
    return 1;
  }
  if (display->window_ == nullptr || window_id != SDL_GetWindowID(display->window_)) return 1;
  int win_w = 0, win_h = 0, out_w = 0, out_h = 0;
  SDL_GetWindowSize(display->window_, &win_w, &win_h);
  if (display->real_w_ > 0) {
    win_w = std::min(win_w, display->real_w_);  // X11: a window unit is a pixel
    win_h = std::min(win_h, display->real_h_);
  }
  display->OutputSize(out_w, out_h);
  // Window positions are in window units; on high-DPI outputs a unit is several pixels.
  const int out_x = win_w > 0 ? static_cast<int>(static_cast<int64_t>(*x) * out_w / win_w) : *x;
  const int out_y = win_h > 0 ? static_cast<int>(static_cast<int64_t>(*y) * out_h / win_h) : *y;
  OutputToScreen(PlacePicture(out_w, out_h, display->width_, display->height_, display->mode_), display->width_,
                 display->height_, out_x, out_y, *x, *y);
  return 1;
}

const DisplayDriver kWindowDriver = {"WINDOW", kDisplaySounds, [] { return static_cast<Display*>(new SdlDisplay); },
                                     false};

SdlDisplay::~SdlDisplay() { Close(); }

bool SdlDisplay::Open(int width, int height) {
  Close();
  // Termination signals stay with the run time, which ends the program cleanly.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window surface stays in shared memory: a GPU renderer costs more memory,
  // start-up and CPU where there is no GPU (a software rasterizer), and a
  // 16-colour picture gains nothing from one. The environment variable of the
  // same name, when set, still chooses.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!StartVideo()) return false;
  video_ = true;
  width_ = width;
  height_ = height;
  mode_ = ScaleModeFromEnvironment();
  const int scale = WindowScale(width, height);
  window_ = SDL_CreateWindow("Labyrinthe", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * scale,
                             height * scale, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr || (X11ConvertedSurface(window_) == nullptr && SDL_GetWindowSurface(window_) == nullptr)) {
    Close();
    return false;
  }
  WatchX11Connection(window_);
  SDL_AddEventWatch(MapPointer, this);
  pacer_ = FramePacer{};
  // The mode SDL read when video started: the window's own (SDL_GetWindowDisplayMode)
  // would ask the server for every mode, and a window has the desktop's rate.
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) == 0 &&
      mode.refresh_rate > 0) {
    pacer_.SetFrame(static_cast<uint32_t>(std::max(1, 1000 / mode.refresh_rate)));
  }
  frame_.Resize(width, height);
  surface_w_ = surface_h_ = 0;
  SDL_StartTextInput();
  MouseDriverSetPointerPresent(true);
  input_.Reset();
  looked_ms_ = kNoLook;
  buttons_ = 0;
  shown_ = false;
  exposed_ = redrawn_ = true;
  presented_ = MouseDriverCursor();
  // No picture yet: the first poll presents the first one at once, complete.
  return true;
}

void SdlDisplay::Close() {
  SDL_DelEventWatch(MapPointer, this);
  if (!X11ConnectionLost()) pads_.Close();
  // After a lost X server any video call may wait forever on the dead connection,
  // and the server may go while the window closes (a logout ends both at once).
  // Video ends with the window: the next Open starts afresh, as the first did.
  if (video_) {
    X11RunUnlessLost(
        [](SDL_Window* window) {
          if (window != nullptr) {
            X11ForgetWindow(window);
            SDL_StopTextInput();
            SDL_DestroyWindow(window);
          }
          X11ForgetResources();
          SDL_QuitSubSystem(SDL_INIT_VIDEO);  // the blank cursor goes with it
        },
        window_);
  }
  X11ForgetWindow(window_);
  X11ForgetResources();
  window_ = nullptr;
  blank_cursor_ = nullptr;
  video_ = false;
}

void SdlDisplay::Pump() {
  CheckTerminationSignal();
  if (window_ == nullptr || X11ConnectionLost()) return;
  // The window's first picture goes out before its first events are read: SDL
  // answers the focus they bring with a dozen round trips to the X server.
  if (!shown_) {
    shown_ = true;
    Present();
  }
  // SDL's pump costs a dozen system calls, and the program asks several times
  // a turn: it reads the connection only when something waits there or a
  // gamepad is open, and looks at it at most once a millisecond (a key is
  // still taken well within a frame; a wait looks before it sleeps and again
  // after it wakes, so nothing is missed).
  const uint64_t now = MonotonicMilliseconds();
  if (pad_news_ || pads_.AnyOpen() || (now != looked_ms_ && X11InputWaiting())) SDL_PumpEvents();
  looked_ms_ = now;
  pad_news_ = false;
  // Everything queued now, in order. SDL_PollEvent would stop at a poll marker
  // that a wait left in the queue and keep the input behind it for the next pump.
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    if (!pads_.Handle(event, input_, now)) Handle(event);
  }
  input_.EndOfTurn(now);
  if (NeedsPresent() && MillisecondsToPresent() == 0) Present();
}

// What the first picture does not need, from the first wait for input on: the
// picture is complete by then, and this costs the start-up nothing. The host's
// pointer is hidden here (we draw the pointer ourselves, scaled with the
// picture), as a blank cursor image of our own: SDL's hidden cursor is a
// bitmap cursor, for which the X cursor library searches every cursor theme's
// folders for a replacement. Returns whether input came meanwhile.
bool SdlDisplay::FinishOpening() {
  SetWindowIcon(window_);
  X11ReadResourcesOnce(window_);
  static const uint8_t kClear[8] = {};
  blank_cursor_ = SDL_CreateCursor(kClear, kClear, 8, 8, 0, 0);
  if (blank_cursor_ != nullptr) SDL_SetCursor(blank_cursor_);
  else SDL_ShowCursor(SDL_DISABLE);
  pads_.Start();
  SDL_PumpEvents();  // the controllers already there arrive as added events
  SDL_Event event;
  const uint64_t now = MonotonicMilliseconds();
  bool took = false;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    if (!pads_.Handle(event, input_, now)) Handle(event);
    took = true;
  }
  return took;
}

void SdlDisplay::SetStatus(std::string_view utf8) {
  if (window_ == nullptr || X11ConnectionLost()) return;
  const std::string title = utf8.empty() ? std::string("Labyrinthe") : std::string(utf8);
  X11SetTitle(window_, title.c_str());
}

// A window that lost its picture (shown, exposed, resized) gets one at once.
uint64_t SdlDisplay::MillisecondsToPresent() const { return exposed_ ? 0 : pacer_.ToNextFrame(MonotonicMilliseconds()); }

void SdlDisplay::WaitForInput(int ms) {
  if (window_ == nullptr || ms <= 0) return;
  if (X11ConnectionLost()) {
    // The run time ends the program at the next pump; until then no input can come.
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    Pump();
    return;
  }
  // A key typed before the first wait was taken just now: the wait ends for it.
  if (!pads_.Started() && FinishOpening()) ms = 0;
  if (NeedsPresent()) ms = static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(ms), MillisecondsToPresent()));
  if (const int64_t walk = input_.ToNextStep(MonotonicMilliseconds()); walk >= 0) ms = static_cast<int>(std::min<int64_t>(ms, walk));
  if (ms > 0) {
    // Everything Xlib has read is in SDL's queue after a pump, so what is still
    // to come arrives on the socket. Sleeping on it ourselves lets a signal end
    // the sleep too (SDL's own wait sleeps on through one). Where Xlib holds
    // nothing and the socket is quiet, SDL's pump would find nothing.
    if (pads_.AnyOpen() || X11InputWaiting()) SDL_PumpEvents();
    const int fd = X11ConnectionFd();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
      // input is there already
    } else if (fd >= 0) {
      // The X socket, and whatever brings gamepad input or hot-plug news.
      pollfd fds[16];
      nfds_t count = 0;
      fds[count++] = {fd, POLLIN, 0};
      for (const int pad : pads_.WakeDescriptors()) {
        if (count < std::size(fds)) fds[count++] = {pad, POLLIN, 0};
      }
      if (poll(fds, count, ms) > 0) {
        // Gamepad input or hot-plug news: only SDL's pump reads them.
        for (nfds_t i = 1; i < count; ++i) pad_news_ = pad_news_ || fds[i].revents != 0;
      }
    } else {
      // Not X11: SDL's own wait, which a signal may not end, so never long.
      SDL_WaitEventTimeout(nullptr, std::min(ms, kLongestSdlWaitMs));
    }
  }
  looked_ms_ = kNoLook;  // whatever woke the wait is read now
  Pump();
}

void SdlDisplay::Refresh() {
  if (window_ == nullptr || !TheScreen().Changed() || X11ConnectionLost() || !pacer_.DueFromDrawing(CoarseMonotonicMilliseconds())) {
    return;
  }
  Present();
}

void SdlDisplay::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:  // the window's close button
      ReportCloseRequest();
      break;
    case SDL_KEYDOWN:
      KeyDown(event);
      break;
    case SDL_TEXTINPUT:
      input_.Text(event.text.text);
      break;
    case SDL_MOUSEMOTION:
      Pointer(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const uint16_t bit = event.button.button == SDL_BUTTON_LEFT    ? 1
                           : event.button.button == SDL_BUTTON_RIGHT  ? 2
                           : event.button.button == SDL_BUTTON_MIDDLE ? 4
                                                                      : 0;
      if (event.type == SDL_MOUSEBUTTONDOWN) buttons_ = static_cast<uint16_t>(buttons_ | bit);
      else buttons_ = static_cast<uint16_t>(buttons_ & ~bit);
      Pointer(event.button.x, event.button.y);
      break;
    }
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          buttons_ = 0;
          input_.FocusLost(MonotonicMilliseconds());
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
          exposed_ = true;  // the surface still holds the picture
          break;
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
          exposed_ = redrawn_ = true;  // the whole picture again
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void SdlDisplay::KeyDown(const SDL_Event& event) {
  const SDL_Keysym& sym = event.key.keysym;
  if (ScreenshotKey(event.key)) return;
  const bool shift = (sym.mod & KMOD_SHIFT) != 0;
  const bool ctrl = (sym.mod & KMOD_CTRL) != 0;
  // Right Alt is AltGr on most layouts: its characters arrive as text.
  const bool alt = (sym.mod & KMOD_LALT) != 0;
  if ((sym.mod & KMOD_ALT) != 0 && (sym.scancode == SDL_SCANCODE_RETURN || sym.scancode == SDL_SCANCODE_KP_ENTER)) {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!full) SDL_GetWindowSize(window_, &windowed_w_, &windowed_h_);
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Without a window manager the request goes unanswered and SDL would go on
    // taking the desktop size for the window's; with one this is a no-op.
    if (full && windowed_w_ > 0) SDL_SetWindowSize(window_, windowed_w_, windowed_h_);
    TrackRealSize();
    exposed_ = redrawn_ = true;
    input_.KeyTaken();
    return;
  }
  uint32_t text = 0;
  const SDL_Keycode layout = SDL_GetKeyFromScancode(sym.scancode);
  if ((layout & SDLK_SCANCODE_MASK) == 0 && layout > 0 && layout < 0x110000) text = static_cast<uint32_t>(layout);
  if (sym.scancode >= kKeypadFirst && sym.scancode <= kKeypadLast && (sym.mod & KMOD_NUM) != 0) {
    text = static_cast<unsigned char>("1234567890."[sym.scancode - kKeypadFirst]);
  }
  input_.KeyBeforeText(HostKey{static_cast<int>(sym.scancode), text, shift, ctrl, alt});
}

void SdlDisplay::Pointer(int x, int y) {
  input_.Pointer(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1), buttons_);
}

bool SdlDisplay::NeedsPresent() const {
  return exposed_ || TheScreen().Changed() || PointerChanged(presented_);
}

void SdlDisplay::OutputSize(int& w, int& h) const {
  w = h = 0;
  if (window_ != nullptr) SDL_GetWindowSizeInPixels(window_, &w, &h);
  if (real_w_ > 0) {
    w = std::min(w, real_w_);
    h = std::min(h, real_h_);
  }
}

// SDL takes the desktop's size for the window's as soon as it asks for
// fullscreen; the picture follows the window's real size until a window
// manager has made them one (its answer resizes the window, which brings a
// whole present, and this asks again).
void SdlDisplay::TrackRealSize() {
  real_w_ = real_h_ = 0;
  if (window_ == nullptr || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) == 0) return;
  int w = 0, h = 0;
  if (X11WindowSize(window_, w, h) && w > 0 && h > 0) {
    real_w_ = w;
    real_h_ = h;
  }
}

namespace {

// Whether 0xRRGGBB is the surface's own pixel value (the usual 24-bit visual).
bool DirectFormat(const SDL_PixelFormat* format) {
  return format->BytesPerPixel == 4 &&
         (format->format == SDL_PIXELFORMAT_RGB888 || format->format == SDL_PIXELFORMAT_ARGB8888);
}

}  // namespace

OutputRect SdlDisplay::Scale(SDL_Surface* surface, const ScreenRect& a) {
  const OutputRect o = scaler_.ScreenToOutput(a);
  if (o.w <= 0 || o.h <= 0) return o;
  auto* base = static_cast<uint8_t*>(surface->pixels);
  if (DirectFormat(surface->format)) {
    scaler_.Scale(frame_.Picture(), PresentFrame::Colours(), a, base, static_cast<size_t>(surface->pitch),
                  PixelOrder::kXrgb);
    return o;
  }
  // Another format: scaled as 0xRRGGBB, then converted by SDL.
  const size_t out_w = static_cast<size_t>(surface->w);
  converted_.resize(out_w * static_cast<size_t>(surface->h));
  scaler_.Scale(frame_.Picture(), PresentFrame::Colours(), a, reinterpret_cast<uint8_t*>(converted_.data()),
                out_w * 4, PixelOrder::kXrgb);
  const size_t at = static_cast<size_t>(o.y) * out_w + static_cast<size_t>(o.x);
  SDL_ConvertPixels(o.w, o.h, SDL_PIXELFORMAT_RGB888, converted_.data() + at, static_cast<int>(out_w * 4),
                    surface->format->format,
                    base + static_cast<size_t>(o.y) * surface->pitch +
                        static_cast<size_t>(o.x) * surface->format->BytesPerPixel,
                    surface->pitch);
  return o;
}

void SdlDisplay::Present() {
  Screen& screen = TheScreen();
  SDL_Surface* surface = nullptr;
  bool converted = false;  // a surface of our own, for a visual SDL has none for
  if (screen.Width() == width_ && screen.Height() == height_ && !X11ConnectionLost()) {
    surface = X11ConvertedSurface(window_);
    converted = surface != nullptr;
    if (!converted) surface = SDL_GetWindowSurface(window_);  // a new one after a resize
  }
  if (surface == nullptr || surface->pixels == nullptr) {
    // Nothing can be shown now: try again a frame later rather than at once, so
    // the waits never spin; a window that comes back is exposed afresh.
    exposed_ = false;
    redrawn_ = true;
    pacer_.Presented(MonotonicMilliseconds());
    return;
  }
  // An exposed window whose surface still holds the picture, placed as before,
  // gets the surface again with what changed since: nothing is scaled anew.
  bool whole = redrawn_ || surface->w != surface_w_ || surface->h != surface_h_;
  if (exposed_ || whole) {
    TrackRealSize();
    const int view_w = real_w_ > 0 ? std::min(surface->w, real_w_) : surface->w;
    const int view_h = real_h_ > 0 ? std::min(surface->h, real_h_) : surface->h;
    const OutputRect place = PlacePicture(view_w, view_h, width_, height_, mode_);
    const OutputRect& was = scaler_.Rect();
    if (place.x != was.x || place.y != was.y || place.w != was.w || place.h != was.h) {
      scaler_.Plan(width_, height_, place);
      whole = true;
    }
  }
  const bool resend = exposed_ && !whole;
  const MouseCursorImage pointer = MouseDriverCursor();
  const std::span<const ScreenRect> areas = frame_.Prepare(screen, whole, presented_, pointer);
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  if (whole) {
    // The letterbox: the bands around the picture, which the scale then fills.
    const OutputRect& p = scaler_.Rect();
    const int right = p.x + p.w, bottom = p.y + p.h;
    const SDL_Rect bands[4] = {{0, 0, surface->w, p.y},
                               {0, bottom, surface->w, surface->h - bottom},
                               {0, p.y, p.x, p.h},
                               {right, p.y, surface->w - right, p.h}};
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    for (const SDL_Rect& band : bands) {
      if (band.w > 0 && band.h > 0) SDL_FillRect(surface, &band, black);
    }
  }
  static std::vector<SDL_Rect> sent;  // the output areas, kept between presents
  sent.clear();
  for (const ScreenRect& a : areas) {
    const OutputRect o = Scale(surface, a);
    if (o.w > 0 && o.h > 0) sent.push_back({o.x, o.y, o.w, o.h});
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  const int sent_count = static_cast<int>(sent.size());
  if (converted) {
    const SDL_Rect all{0, 0, surface->w, surface->h};
    if (whole || resend) X11SendConverted(window_, &all, 1);
    else if (sent_count > 0) X11SendConverted(window_, sent.data(), sent_count);
  } else if (whole || resend) SDL_UpdateWindowSurface(window_);
  else if (sent_count > 0 && !X11SendRects(window_, surface, sent.data(), sent_count))
    SDL_UpdateWindowSurfaceRects(window_, sent.data(), sent_count);
  surface_w_ = surface->w;
  surface_h_ = surface->h;
  screen.ClearChanged();
  presented_ = pointer;
  exposed_ = redrawn_ = false;
  pacer_.Presented(MonotonicMilliseconds());
}

#pragma once
// The window display on SDL2: the screen scaled into a window titled "Labyrinthe",
// host keys and pointer into the BIOS keyboard buffer and the mouse driver.
// The picture goes to SDL's window surface (shared memory on X11), placed and
// scaled by the shared Scaler (QZLABY_SCALE chooses fill or whole factors), and
// only the areas changed since the last present are converted and sent. SDL_FRAMEBUFFER_ACCELERATION=1 (or a renderer's name)
// has SDL carry the same surface through a GPU renderer instead. On an X visual
// SDL has no surface for (30 bits) the picture goes to a surface of our own,
// sent converted to the visual's pixels.
#include <cstdint>
#include <vector>

#include "platform/display.h"
#include "platform/displays/frame_pacer.h"
#include "platform/displays/host_input.h"
#include "platform/displays/present_frame.h"
#include "platform/displays/scaling.h"
#include "platform/displays/sdl/sdl_gamepads.h"
#include "platform/pc/mouse_driver.h"
#include "platform/graphics/screen.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Cursor;
union SDL_Event;

class SdlDisplay : public Display {
 public:
  ~SdlDisplay() override;
  const char* Name() const override { return "WINDOW"; }
  bool Open(int width, int height) override;
  void Close() override;
  void Pump() override;
  void WaitForInput(int ms) override;
  void Refresh() override;
  bool HasPointer() const override { return true; }
  void SetStatus(std::string_view utf8) override;
  // Presents what changed at once, whatever the frame (benchmarks).
  void PresentNow() { Present(); }
  // SDL's window while open (tests and benchmarks).
  SDL_Window* Window() const { return window_; }

 private:
  void Handle(const SDL_Event& event);
  bool FinishOpening();
  void KeyDown(const SDL_Event& event);
  // Takes a pointer position already mapped to screen pixels by MapPointer.
  void Pointer(int x, int y);
  static int MapPointer(void* self, SDL_Event* event);
  bool NeedsPresent() const;
  uint64_t MillisecondsToPresent() const;
  void Present();
  // The output's size in pixels, and the picture's place in it.
  void OutputSize(int& w, int& h) const;
  // Asks the X server for the window's size while SDL takes it for fullscreen.
  void TrackRealSize();
  // Scales the frame's area into the surface; returns the output pixels written.
  OutputRect Scale(SDL_Surface* surface, const ScreenRect& area);

  bool video_ = false;  // SDL's video started by Open
  SDL_Window* window_ = nullptr;
  int width_ = 0, height_ = 0;
  // The picture as last presented; only the pixels that differ are sent.
  PresentFrame frame_{PresentFrame::Areas::kNarrowed};
  int surface_w_ = 0, surface_h_ = 0;  // the surface last drawn into (a new one is drawn whole)
  ScaleMode mode_ = ScaleMode::kFill;
  Scaler scaler_;                  // planned for the surface last drawn into
  std::vector<uint32_t> converted_;  // a scaled area before conversion to an unusual surface format
  uint16_t buttons_ = 0;  // the pointer's buttons held
  int windowed_w_ = 0, windowed_h_ = 0;  // the window's size before fullscreen
  // The window's size as the X server has it while SDL takes it for
  // fullscreen: with no window manager to carry the switch out, it stays as
  // it was and SDL's size is not the window's (0: SDL's size is right).
  int real_w_ = 0, real_h_ = 0;
  bool shown_ = false;             // the window has had its first picture
  // The millisecond of the last look at the X connection; looks within the
  // same millisecond are skipped (kNoLook: the next pump looks).
  static constexpr uint64_t kNoLook = ~uint64_t{0};
  uint64_t looked_ms_ = kNoLook;
  bool pad_news_ = false;  // a gamepad's device or the device watch woke the wait
  bool exposed_ = true;            // the window needs a new picture
  bool redrawn_ = true;            // and the surface too (it may be a new one)
  MouseCursorImage presented_{};   // the pointer as last shown
  FramePacer pacer_;
  SdlGamepads pads_;
  HostInput input_;
  SDL_Cursor* blank_cursor_ = nullptr;  // the host's pointer while over the window
};

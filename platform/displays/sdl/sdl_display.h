#pragma once
// The window display on SDL2: the screen scaled into a window titled "Labyrinthe",
// host keys and pointer into the BIOS keyboard buffer and the mouse driver.
// The picture goes to SDL's window surface (shared memory on X11) at the largest
// integer scale that fits, and only the areas changed since the last present
// are converted and sent. SDL_FRAMEBUFFER_ACCELERATION=1 (or a renderer's name)
// has SDL carry the same surface through a GPU renderer instead.
#include <cstdint>
#include <vector>

#include "platform/display.h"
#include "platform/pc/mouse_driver.h"
#include "platform/graphics/screen.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

// Where a width x height picture goes in an output of out_w x out_h pixels:
// as large as fits with its aspect kept, centred (the rest is letterbox).
struct PictureRect {
  int x, y, w, h;
};
PictureRect FitPicture(int out_w, int out_h, int width, int height);
// The largest integer scale (at least 1) at which width x height fits in the area.
int FittingScale(int area_w, int area_h, int width, int height);
// Where the window display puts the picture: at the largest integer scale that
// fits, centred; in an output smaller than the picture, shrunk as FitPicture.
PictureRect PlacePicture(int out_w, int out_h, int width, int height);
// A position in the output to the screen pixel under it, clamped to the screen.
void OutputToScreen(const PictureRect& picture, int width, int height, int out_x, int out_y, int& x, int& y);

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
  // Presents what changed at once, whatever the frame (benchmarks).
  void PresentNow() { Present(); }

 private:
  void Handle(const SDL_Event& event);
  void KeyDown(const SDL_Event& event);
  void TextInput(const char* utf8);
  // Takes a pointer position already mapped to screen pixels by MapPointer.
  void Pointer(int x, int y);
  static int MapPointer(void* self, SDL_Event* event);
  bool NeedsPresent() const;
  uint64_t MillisecondsToPresent() const;
  void Present();
  // The output's size in pixels, and the picture's place in it.
  void OutputSize(int& w, int& h) const;
  // Scales the frame's area into the surface; a rectangle in output pixels.
  void Scale(SDL_Surface* surface, const PictureRect& picture, const ScreenRect& area);

  SDL_Window* window_ = nullptr;
  int width_ = 0, height_ = 0;
  std::vector<uint32_t> frame_;   // the picture as last presented, pointer included, 0xRRGGBB
  int surface_w_ = 0, surface_h_ = 0;  // the surface last drawn into (a new one is drawn whole)
  uint16_t buttons_ = 0;
  int pointer_x_ = 0, pointer_y_ = 0;
  int windowed_w_ = 0, windowed_h_ = 0;  // the window's size before fullscreen
  bool exposed_ = true;            // the window needs a new picture
  MouseCursorImage presented_{};   // the pointer as last shown
  FramePacer pacer_;
  // The key whose character the text input event that follows will bring, or
  // whether that event is to be ignored (the key went in with Alt or Ctrl).
  uint16_t pending_key_ = 0;
  bool ignore_text_ = false;
};

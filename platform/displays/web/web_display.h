#pragma once
// The display of the web page: the screen on a canvas, the browser's keys,
// pointer, touches and gamepads into the BIOS keyboard buffer and the mouse
// driver. The JavaScript half (web_display.js) owns the canvas, measures the
// area it may fill, recognises taps, held presses and swipes, and queues the
// browser's events; this half scales the picture to the canvas's device pixels
// (the same routine as the window) and maps the pointer back. Waiting yields to
// the browser, so the program's own loops stay as they are.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/display.h"
#include "platform/displays/frame_pacer.h"
#include "platform/displays/host_input.h"
#include "platform/displays/present_frame.h"
#include "platform/displays/scaling.h"
#include "platform/pc/clock.h"
#include "platform/pc/mouse_driver.h"

// One browser event as the JavaScript half queues it.
struct WebEvent {
  enum Kind : int32_t { kNone, kKey, kPointer, kExpose, kBlur, kResize, kWalk, kPadButton, kPadStick, kSteps };
  int32_t kind;
  int32_t usage;    // key: USB HID usage of the key's position
  int32_t text;     // key: the character the layout gives (Unicode), 0 if none
  int32_t mods;     // key: bit 0 Shift, bit 1 Ctrl, bit 2 Alt (not AltGr)
  int32_t x, y;     // pointer: canvas device pixel under it; stick: axes in thousandths
  int32_t buttons;  // pointer: bit 0 left, bit 1 right, bit 2 middle; pad button: 1 pressed; steps: how many
  int32_t index;    // walk, steps: 0 up, 1 down, 2 left, 3 right, -1 none; pad: the gamepad; pad button: its index
};

// A browser key event as the host input takes it.
HostKey WebHostKey(const WebEvent& key);

class WebDisplay : public Display {
 public:
  ~WebDisplay() override;
  const char* Name() const override { return "PAGE"; }
  bool Open(int width, int height) override;
  void Close() override;
  void Pump() override;
  void WaitForInput(int ms) override;
  void Refresh() override;
  bool HasPointer() const override { return true; }
  // The status line under the picture.
  void SetStatus(std::string_view text) override;

 private:
  friend class WebDisplayTestPeer;  // presents at once, whatever the frame's pace; sets the clock
  void Handle(const WebEvent& event);
  // Measures the area the page gives the picture and places the canvas in it.
  void Place();
  bool NeedsPresent() const;
  void Present();
  // Gives the browser its turn when a picture has waited a frame for it.
  void ShowPresented();
  void Yield(int ms);

  // The steady clock that paces frames and walks (the tests' virtual one).
  uint64_t (*now_)() = MonotonicMilliseconds;
  bool open_ = false;
  int width_ = 0, height_ = 0;
  ScaleMode mode_ = ScaleMode::kFill;
  Scaler scaler_;
  // The picture as last presented; only the pixels that differ from it are
  // scaled and put.
  PresentFrame frame_{PresentFrame::Areas::kNarrowed};
  std::vector<uint32_t> canvas_;  // the canvas's device pixels, R, G, B, A in memory
  bool exposed_ = true;           // the canvas needs the whole picture
  bool unshown_ = false;          // presented, but the browser has not had a turn since
  MouseCursorImage presented_{};  // the pointer as last shown
  FramePacer pacer_;
  uint64_t last_yield_ = 0;
  HostInput input_;
  TextEntry entry_{0, 0, 0, 0, false};  // the edited line as the page knows it
  SwipeArea swipe_{0, 0, 0, 0, 0, 0, false};  // what a swipe moves, as the page knows it
};

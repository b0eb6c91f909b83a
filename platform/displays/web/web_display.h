#pragma once
// The display of the web page: the screen on a canvas, the browser's keys and
// pointer into the BIOS keyboard buffer and the mouse driver. The JavaScript half
// (web_display.js) owns the canvas, scales it and queues the browser's events;
// waiting yields to the browser, so the program's own loops stay as they are.
#include <cstdint>
#include <vector>

#include "platform/display.h"
#include "platform/pc/mouse_driver.h"

// One browser event as the JavaScript half queues it.
struct WebEvent {
  enum Kind : int32_t { kNone, kKey, kPointer, kExpose, kBlur };
  int32_t kind;
  int32_t usage;    // key: USB HID usage of the key's position
  int32_t text;     // key: the character the layout gives (Unicode), 0 if none
  int32_t mods;     // key: bit 0 Shift, bit 1 Ctrl, bit 2 Alt (not AltGr)
  int32_t x, y;     // pointer: screen pixel under it
  int32_t buttons;  // pointer: bit 0 left, bit 1 right, bit 2 middle
};

// The BIOS code of a browser key event (the rules of the window display).
uint16_t WebKeyCode(const WebEvent& key);

class WebDisplay : public Display {
 public:
  ~WebDisplay() override;
  const char* Name() const override { return "WINDOW"; }
  bool Open(int width, int height) override;
  void Close() override;
  void Pump() override;
  void WaitForInput(int ms) override;
  void Refresh() override;
  bool HasPointer() const override { return true; }

 private:
  void Handle(const WebEvent& event);
  bool NeedsPresent() const;
  void Present();
  // Gives the browser its turn when a picture has waited a frame for it.
  void ShowPresented();
  void Yield(int ms);

  bool open_ = false;
  int width_ = 0, height_ = 0;
  std::vector<uint32_t> frame_;   // the picture as last presented, 0xRRGGBB
  std::vector<uint32_t> canvas_;  // the same in the canvas's byte order
  uint16_t buttons_ = 0;
  int pointer_x_ = 0, pointer_y_ = 0;
  bool exposed_ = true;           // the canvas needs the whole picture
  bool unshown_ = false;          // presented, but the browser has not had a turn since
  MouseCursorImage presented_{};  // the pointer as last shown
  FramePacer pacer_;
  uint64_t last_yield_ = 0;
};

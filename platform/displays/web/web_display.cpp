#include "platform/displays/web/web_display.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/pc/bios_keyboard.h"
#include "platform/graphics/cp437.h"
#include "platform/displays/key_translation.h"
#include "platform/pc/runtime.h"
#include "platform/displays/present_frame.h"
#include "platform/graphics/screen.h"

// The JavaScript half (web_display.js).
extern "C" {
void web_open(int width, int height);
void web_close();
int web_next_event(WebEvent* event);
// Copies the area (x, y, w, h) of a width x height picture to the canvas.
void web_present(const uint32_t* rgba, int width, int height, int x, int y, int w, int h);
// Returns to the browser for up to ms milliseconds, sooner when an event comes.
void web_wait(int ms);
}

namespace {

uint64_t NowMs() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// 0xRRGGBB to the canvas's bytes R, G, B, A in memory order.
uint32_t CanvasPixel(uint32_t rgb) {
  return 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

}  // namespace

uint16_t WebKeyCode(const WebEvent& key) {
  const bool shift = (key.mods & 1) != 0;
  const bool ctrl = (key.mods & 2) != 0;
  const bool alt = (key.mods & 4) != 0;
  const auto text = static_cast<uint32_t>(std::max(key.text, 0));
  const uint16_t code = TranslateKey(HostKey{key.usage, text, shift, ctrl, alt});
  if (code != 0 || ctrl || alt || text == 0) return code;
  // A character key the PC keyboard lacks still types its character.
  const int c = Cp437FromUnicode(static_cast<char32_t>(text));
  return c > 0 ? KeyCodeForChar(static_cast<uint8_t>(c)) : 0;
}

WebDisplay::~WebDisplay() { Close(); }

bool WebDisplay::Open(int width, int height) {
  Close();
  width_ = width;
  height_ = height;
  web_open(width, height);
  open_ = true;
  frame_.assign(static_cast<size_t>(width) * height, 0);
  canvas_.assign(frame_.size(), 0);
  MouseDriverSetPointerPresent(true);
  buttons_ = 0;
  exposed_ = true;
  presented_ = MouseDriverCursor();
  pacer_ = FramePacer{};
  last_yield_ = NowMs();
  Present();
  return true;
}

void WebDisplay::Close() {
  if (!open_) return;
  open_ = false;
  web_close();
}

void WebDisplay::Pump() {
  CheckTerminationSignal();
  if (!open_) return;
  WebEvent event{};
  while (web_next_event(&event) != 0) Handle(event);
  if (NeedsPresent() && pacer_.ToNextFrame(NowMs()) == 0) Present();
  ShowPresented();
}

void WebDisplay::WaitForInput(int ms) {
  if (!open_) return;
  ms = std::max(ms, 0);
  if (NeedsPresent()) ms = static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(ms), pacer_.ToNextFrame(NowMs())));
  Yield(ms);
  Pump();
}

void WebDisplay::Refresh() {
  if (!open_ || !TheScreen().Changed() || !pacer_.DueFromDrawing(NowMs())) return;
  Present();
  ShowPresented();
}

void WebDisplay::ShowPresented() {
  // The browser shows nothing until the program returns to it: during long work
  // a new picture gets its turn within a frame.
  if (unshown_ && NowMs() - last_yield_ >= pacer_.Frame()) Yield(0);
}

void WebDisplay::Yield(int ms) {
  web_wait(ms);
  last_yield_ = NowMs();
  unshown_ = false;
}

void WebDisplay::Handle(const WebEvent& event) {
  switch (event.kind) {
    case WebEvent::kKey: {
      const uint16_t code = WebKeyCode(event);
      if (code != 0) BiosStoreKey(code);
      break;
    }
    case WebEvent::kPointer:
      pointer_x_ = std::clamp(event.x, 0, width_ - 1);
      pointer_y_ = std::clamp(event.y, 0, height_ - 1);
      buttons_ = static_cast<uint16_t>(event.buttons & 7);
      MouseDriverHostInput(pointer_x_, pointer_y_, buttons_);
      break;
    case WebEvent::kBlur:
      if (buttons_ != 0) {
        buttons_ = 0;  // a release outside the page never comes
        MouseDriverHostInput(pointer_x_, pointer_y_, 0);
      }
      break;
    case WebEvent::kExpose:
      exposed_ = true;
      break;
    default:
      break;
  }
}

bool WebDisplay::NeedsPresent() const {
  return exposed_ || TheScreen().Changed() || PointerChanged(presented_);
}

void WebDisplay::Present() {
  Screen& screen = TheScreen();
  if (screen.Width() != width_ || screen.Height() != height_) {
    // Nothing can be shown now: try again a frame later rather than at once.
    exposed_ = false;
    pacer_.Presented(NowMs());
    return;
  }
  ScreenRect areas[kMaxPresentAreas];
  const MouseCursorImage pointer = MouseDriverCursor();
  const int count = PrepareFrame(screen, exposed_, presented_, pointer, frame_.data(), areas);
  for (int i = 0; i < count; ++i) {
    const ScreenRect& a = areas[i];
    for (int y = a.y1; y <= a.y2; ++y) {
      const size_t row = static_cast<size_t>(y) * width_;
      for (int x = a.x1; x <= a.x2; ++x) canvas_[row + x] = CanvasPixel(frame_[row + x]);
    }
    web_present(canvas_.data(), width_, height_, a.x1, a.y1, a.x2 - a.x1 + 1, a.y2 - a.y1 + 1);
  }
  screen.ClearChanged();
  presented_ = pointer;
  exposed_ = false;
  unshown_ = true;
  pacer_.Presented(NowMs());
}

#include "platform/displays/web/web_display.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/bios_keyboard.h"
#include "platform/cp437.h"
#include "platform/key_translation.h"
#include "platform/runtime.h"
#include "platform/screen.h"

// The JavaScript half (web_display.js).
extern "C" {
void web_open(int width, int height);
void web_close();
int web_next_event(WebEvent* event);
void web_present(const uint32_t* rgba, int width, int height);
// Returns to the browser for up to ms milliseconds, sooner when an event comes.
void web_wait(int ms);
}

namespace {

constexpr uint32_t kFrameMs = 16;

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
  rgb_.assign(static_cast<size_t>(width) * height, 0);
  MouseDriverSetPointerPresent(true);
  buttons_ = 0;
  exposed_ = true;
  presented_ = MouseDriverCursor();
  last_present_ = 0;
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
  if (NeedsPresent() && MillisecondsToNextFrame() == 0) Present();
  // The browser shows nothing until the program returns to it: during long work
  // a new picture gets its turn within a frame.
  if (unshown_ && NowMs() - last_yield_ >= kFrameMs) WaitForInput(0);
}

void WebDisplay::WaitForInput(int ms) {
  if (!open_) return;
  ms = std::max(ms, 0);
  if (NeedsPresent()) ms = static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(ms), MillisecondsToNextFrame()));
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
      exposed_ = true;
      break;
    case WebEvent::kExpose:
      exposed_ = true;
      break;
    default:
      break;
  }
}

bool WebDisplay::NeedsPresent() const {
  if (exposed_ || TheScreen().Changed()) return true;
  const MouseCursorImage now = MouseDriverCursor();
  if (now.visible != presented_.visible) return true;
  if (!now.visible) return false;
  return now.x != presented_.x || now.y != presented_.y || now.hot_x != presented_.hot_x ||
         now.hot_y != presented_.hot_y || std::memcmp(now.masks, presented_.masks, sizeof now.masks) != 0;
}

uint64_t WebDisplay::MillisecondsToNextFrame() const {
  const uint64_t since = NowMs() - last_present_;
  return since >= kFrameMs ? 0 : kFrameMs - since;
}

void WebDisplay::Present() {
  Screen& screen = TheScreen();
  if (screen.Width() != width_ || screen.Height() != height_) return;
  ScreenToRgb(screen, rgb_.data());
  DrawMouseCursor(rgb_.data(), width_, height_);
  for (uint32_t& pixel : rgb_) pixel = CanvasPixel(pixel);
  web_present(rgb_.data(), width_, height_);
  screen.ClearChanged();
  presented_ = MouseDriverCursor();
  exposed_ = false;
  unshown_ = true;
  last_present_ = NowMs();
}

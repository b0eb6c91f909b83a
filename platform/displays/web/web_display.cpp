#include "platform/displays/web/web_display.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "platform/displays/key_translation.h"
#include "platform/displays/present_frame.h"
#include "platform/displays/text_entry.h"
#include "platform/displays/web/web_png.h"
#include "platform/graphics/cp437.h"
#include "platform/graphics/screen.h"
#include "platform/pc/bios_keyboard.h"
#include "platform/pc/runtime.h"

// The JavaScript half (web_display.js).
extern "C" {
void web_open(int width, int height);
void web_close();
int web_next_event(WebEvent* event);
// The area the page gives the picture, in device pixels, and the step in
// device pixels that the page places and sizes the canvas by exactly.
void web_area(int* width, int* height, int* step);
// Makes the canvas w x h device pixels at (x, y) of that area.
void web_place(int x, int y, int w, int h);
// Copies the area (x, y, w, h) of a width x height picture to the canvas.
void web_present(const uint32_t* rgba, int width, int height, int x, int y, int w, int h);
// Returns to the browser for up to ms milliseconds, sooner when an event comes.
void web_wait(int ms);
// The next wait is a rest of ms: nothing to draw, no walk under way, no key
// waiting (0: it is not). The page tells it for its tests (Module.restingSince).
void web_rest(int ms);
// The status line under the picture (UTF-8).
void web_status(const char* text);
// The line the program edits, in screen pixels (w = 0: none).
void web_text_entry(int x, int y, int w, int h, int digits);
// Where a swipe moves by steps of step_x, step_y screen pixels (w = 0: nowhere),
// the content following the finger or not.
void web_swipe_area(int x, int y, int w, int h, double step_x, double step_y, int drags);
}

namespace {

constexpr int32_t kF5Usage = 62;

uint64_t NowMs() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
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

const PadButton* WalkDirection(int index) {
  // The gamepad map's d-pad rows: up, down, left, right.
  static const int kRows[] = {12, 13, 14, 15};
  return index >= 0 && index < 4 ? PadButtonForWeb(kRows[index]) : nullptr;
}

WebDisplay::~WebDisplay() { Close(); }

bool WebDisplay::Open(int width, int height) {
  Close();
  width_ = width;
  height_ = height;
  mode_ = ScaleModeFromEnvironment();
  web_open(width, height);
  open_ = true;
  frame_.Resize(width, height);
  MouseDriverSetPointerPresent(true);
  buttons_ = 0;
  touch_walk_ = PadWalk{};
  entry_ = TextEntry{0, 0, 0, 0, false};
  swipe_ = SwipeArea{0, 0, 0, 0, 0, 0, false};
  web_swipe_area(0, 0, 0, 0, 0, 0, 0);
  for (Pad& pad : pads_) pad = Pad{};
  Place();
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

void WebDisplay::SetStatus(std::string_view text) {
  if (open_) web_status(std::string(text).c_str());
}

void WebDisplay::Place() {
  int area_w = 0, area_h = 0, step = 1;
  web_area(&area_w, &area_h, &step);
  // At least one device pixel, so that the pointer always maps somewhere.
  PictureRect place = PlacePicture(std::max(area_w, 1), std::max(area_h, 1), width_, height_, mode_);
  // Sizes the page can lay out exactly, so that the browser copies the canvas
  // as it is (whole factors stay whole).
  if (mode_ == ScaleMode::kFill && step > 1) {
    const auto trim = [step](int& at, int& size) {
      const int cut = size >= step ? size % step : 0;
      at += cut / 2;
      size -= cut;
    };
    trim(place.x, place.w);
    trim(place.y, place.h);
  }
  const PictureRect canvas{0, 0, std::max(place.w, 1), std::max(place.h, 1)};
  if (canvas.w != scaler_.Rect().w || canvas.h != scaler_.Rect().h) {
    scaler_.Plan(width_, height_, canvas);
    canvas_.assign(static_cast<size_t>(canvas.w) * canvas.h, 0);
  }
  web_place(place.x, place.y, canvas.w, canvas.h);
  exposed_ = true;
}

void WebDisplay::Pump() {
  CheckTerminationSignal();
  if (!open_) return;
  WebEvent event{};
  while (web_next_event(&event) != 0) Handle(event);
  Walk();
  const TextEntry& entry = CurrentTextEntry();
  if (entry != entry_) {
    entry_ = entry;
    web_text_entry(entry.x, entry.y, entry.w, entry.h, entry.digits ? 1 : 0);
  }
  const SwipeArea& swipe = CurrentSwipeArea();
  if (swipe != swipe_) {
    swipe_ = swipe;
    web_swipe_area(swipe.x, swipe.y, swipe.w, swipe.h, swipe.step_x, swipe.step_y, swipe.drags ? 1 : 0);
  }
  if (NeedsPresent() && pacer_.ToNextFrame(NowMs()) == 0) Present();
  ShowPresented();
}

void WebDisplay::WaitForInput(int ms) {
  if (!open_) return;
  ms = std::max(ms, 0);
  if (NeedsPresent()) ms = static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(ms), pacer_.ToNextFrame(NowMs())));
  const int64_t step = ToNextStep();
  if (step >= 0) ms = static_cast<int>(std::min<int64_t>(ms, step));
  web_rest(!NeedsPresent() && step < 0 && BiosKeyCount() == 0 ? ms : 0);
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

void WebDisplay::Walk() {
  const uint64_t now = NowMs();
  const auto type = [](uint16_t key) {
    if (key != 0) BiosStoreKey(key);
  };
  type(touch_walk_.Due(now, BiosKeyCount() == 0));
  for (Pad& pad : pads_) type(pad.walk.Due(now, BiosKeyCount() == 0));
}

int64_t WebDisplay::ToNextStep() const {
  const uint64_t now = NowMs();
  int64_t next = touch_walk_.ToNext(now);
  for (const Pad& pad : pads_) {
    const int64_t t = pad.walk.ToNext(now);
    if (t >= 0 && (next < 0 || t < next)) next = t;
  }
  return next;
}

void WebDisplay::Handle(const WebEvent& event) {
  switch (event.kind) {
    case WebEvent::kKey: {
      if (event.usage == kF5Usage && event.mods == 2) {  // Ctrl+F5: the screenshot, as in the window
        OfferScreenshot();
        break;
      }
      const uint16_t code = WebKeyCode(event);
      if (code != 0) BiosStoreKey(code);
      break;
    }
    case WebEvent::kPointer:
      scaler_.ToPicture(event.x, event.y, pointer_x_, pointer_y_);
      buttons_ = static_cast<uint16_t>(event.buttons & 7);
      MouseDriverHostInput(pointer_x_, pointer_y_, buttons_);
      break;
    case WebEvent::kBlur:
      if (buttons_ != 0) {
        buttons_ = 0;  // a release outside the page never comes
        MouseDriverHostInput(pointer_x_, pointer_y_, 0);
      }
      touch_walk_.Hold(nullptr, NowMs());
      for (Pad& pad : pads_) pad = Pad{};
      break;
    case WebEvent::kExpose:
      exposed_ = true;
      break;
    case WebEvent::kResize:
      Place();
      break;
    case WebEvent::kWalk:
      touch_walk_.Hold(WalkDirection(event.index), NowMs());
      break;
    case WebEvent::kSteps: {
      // A swipe's travel: its arrow keys at once, as many as the keyboard takes.
      const PadButton* direction = WalkDirection(event.index);
      if (direction == nullptr) break;
      for (int i = 0; i < std::min(event.buttons, 16); ++i) {
        if (!BiosStoreKey(direction->key)) break;
      }
      break;
    }
    case WebEvent::kPadButton: {
      if (event.index < 0 || event.index >= kPads) break;
      Pad& pad = pads_[event.index];
      const PadButton* button = PadButtonForWeb(event.usage);
      if (button == nullptr) break;
      if (button->walks) {
        if (event.buttons != 0) pad.dpad = button;
        else if (pad.dpad == button) pad.dpad = nullptr;
        pad.walk.Hold(pad.dpad != nullptr ? pad.dpad : pad.stick, NowMs());
      } else if (event.buttons != 0) {
        BiosStoreKey(button->key);
      }
      break;
    }
    case WebEvent::kPadStick: {
      if (event.index < 0 || event.index >= kPads) break;
      Pad& pad = pads_[event.index];
      pad.stick = StickDirection(event.x / 1000.0, event.y / 1000.0);
      pad.walk.Hold(pad.dpad != nullptr ? pad.dpad : pad.stick, NowMs());
      break;
    }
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
  const MouseCursorImage pointer = MouseDriverCursor();
  const PictureRect& canvas = scaler_.Rect();
  auto* bytes = reinterpret_cast<uint8_t*>(canvas_.data());
  for (const ScreenRect& a : frame_.Prepare(screen, exposed_, presented_, pointer)) {
    scaler_.Scale(frame_.Rgb(), a, bytes, static_cast<size_t>(canvas.w) * 4, PixelOrder::kRgba);
    const PictureRect o = scaler_.OutputArea(a);
    if (o.w > 0 && o.h > 0) web_present(canvas_.data(), canvas.w, canvas.h, o.x, o.y, o.w, o.h);
  }
  screen.ClearChanged();
  presented_ = pointer;
  exposed_ = false;
  unshown_ = true;
  pacer_.Presented(NowMs());
}

#include "platform/displays/web/web_display.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#define EMSCRIPTEN_KEEPALIVE  // the host's build for the tests exports nothing
#endif

#include <algorithm>
#include <string>

#include "platform/displays/present_frame.h"
#include "platform/display.h"
#include "platform/displays/web/web_png.h"
#include "platform/graphics/screen.h"
#include "platform/pc/bios_keyboard.h"
#include "platform/pc/clock.h"
#include "platform/displays/drivers.h"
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

// The page calls it when it is hidden or left (pre.js): a tab closed ends the
// program without a word, so what it keeps is kept now. Between two turns of
// the program, which is waiting for the browser then.
extern "C" EMSCRIPTEN_KEEPALIVE void web_page_hidden() { RunKeepHook(); }

namespace {

constexpr int32_t kF5Usage = 62;


}  // namespace

HostKey WebHostKey(const WebEvent& key) {
  return HostKey{key.usage, static_cast<uint32_t>(std::max(key.text, 0)), (key.mods & 1) != 0, (key.mods & 2) != 0,
                 (key.mods & 4) != 0};
}

// drivers.h declares them for the page's build only; the host builds this file
// for its tests.
extern const DisplayDriver kPageDriver;
extern const DisplayDriver kPageAsWindowDriver;
const DisplayDriver kPageDriver = {"PAGE", kDisplaySounds | kDisplayNoPauseKey | kDisplayArgumentsFromPage,
                                   [] { return static_cast<Display*>(new WebDisplay); }, false};
const DisplayDriver kPageAsWindowDriver = {"WINDOW", kPageDriver.abilities, kPageDriver.make, false};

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
  input_.Reset();
  entry_ = TextEntry{0, 0, 0, 0, false};
  swipe_ = SwipeArea{0, 0, 0, 0, 0, 0, false};
  web_swipe_area(0, 0, 0, 0, 0, 0, 0);
  Place();
  presented_ = MouseDriverCursor();
  pacer_ = FramePacer{};
  last_yield_ = now_();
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
  OutputRect place = PlacePicture(std::max(area_w, 1), std::max(area_h, 1), width_, height_, mode_);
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
  const OutputRect canvas{0, 0, std::max(place.w, 1), std::max(place.h, 1)};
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
  input_.EndOfTurn(now_());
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
  if (NeedsPresent() && pacer_.ToNextFrame(now_()) == 0) Present();
  ShowPresented();
}

void WebDisplay::WaitForInput(int ms) {
  if (!open_) return;
  ms = std::max(ms, 0);
  if (NeedsPresent()) ms = static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(ms), pacer_.ToNextFrame(now_())));
  const int64_t step = input_.ToNextStep(now_());
  if (step >= 0) ms = static_cast<int>(std::min<int64_t>(ms, step));
  web_rest(!NeedsPresent() && step < 0 && BiosKeyCount() == 0 ? ms : 0);
  Yield(ms);
  Pump();
}

void WebDisplay::Refresh() {
  if (!open_ || !TheScreen().Changed() || !pacer_.DueFromDrawing(now_())) return;
  Present();
  ShowPresented();
}

void WebDisplay::ShowPresented() {
  // The browser shows nothing until the program returns to it: during long work
  // a new picture gets its turn within a frame.
  if (unshown_ && now_() - last_yield_ >= pacer_.Frame()) Yield(0);
}

void WebDisplay::Yield(int ms) {
  web_wait(ms);
  last_yield_ = now_();
  unshown_ = false;
}

void WebDisplay::Handle(const WebEvent& event) {
  switch (event.kind) {
    case WebEvent::kKey: {
      if (event.usage == kF5Usage && event.mods == 2) {  // Ctrl+F5: the screenshot, as in the window
        OfferScreenshot();
        break;
      }
      input_.Key(WebHostKey(event));
      break;
    }
    case WebEvent::kPointer: {
      int x = 0, y = 0;
      scaler_.OutputToScreen(event.x, event.y, x, y);
      input_.Pointer(x, y, static_cast<uint16_t>(event.buttons & 7));
      break;
    }
    case WebEvent::kBlur:
      input_.FocusLost(now_());
      break;
    case WebEvent::kExpose:
      exposed_ = true;
      break;
    case WebEvent::kResize:
      Place();
      break;
    case WebEvent::kWalk:
      input_.TouchWalk(HostInput::Direction(event.index), now_());
      break;
    case WebEvent::kSteps:
      input_.TouchSteps(HostInput::Direction(event.index), event.buttons);
      break;
    case WebEvent::kPadButton:
      input_.PadButtonChange(event.index, PadButtonForWeb(event.usage), event.buttons != 0, now_());
      break;
    case WebEvent::kPadStick:
      input_.PadStick(event.index, event.x / 1000.0, event.y / 1000.0, now_());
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
    pacer_.Presented(now_());
    return;
  }
  const MouseCursorImage pointer = MouseDriverCursor();
  const OutputRect& canvas = scaler_.Rect();
  auto* bytes = reinterpret_cast<uint8_t*>(canvas_.data());
  for (const ScreenRect& a : frame_.Prepare(screen, exposed_, presented_, pointer)) {
    scaler_.Scale(frame_.Picture(), PresentFrame::Colours(), a, bytes, static_cast<size_t>(canvas.w) * 4,
                  PixelOrder::kRgba);
    const OutputRect o = scaler_.ScreenToOutput(a);
    if (o.w > 0 && o.h > 0) web_present(canvas_.data(), canvas.w, canvas.h, o.x, o.y, o.w, o.h);
  }
  screen.ClearChanged();
  presented_ = pointer;
  exposed_ = false;
  unshown_ = true;
  pacer_.Presented(now_());
}

#include "platform/displays/headless/headless_display.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/displays/drivers.h"
#include "platform/pc/bios_keyboard.h"
#include "platform/pc/clock.h"
#include "platform/graphics/cp437.h"
#include "platform/pc/dos.h"
#include "platform/displays/key_translation.h"
#include "platform/pc/mouse_driver.h"
#include "platform/graphics/png_writer.h"
#include "platform/pc/runtime.h"
#include "platform/graphics/screen.h"

namespace {

constexpr uint32_t kDefaultIdleLimitMs = 3600 * 1000;

// Whether the program has taken all the input given so far.
bool InputTaken() { return BiosKeyCount() == 0 && !MouseDriverEventsPending(); }

// The program waits for input that nobody will ever give: say so in one line and
// end through the exit procedure, as a start-up failure does.
[[noreturn]] void EndUnscripted() {
  WriteStandardOutput("Le gestionnaire graphique HEADLESS ne lit que des entrées scriptées (tests)."_cp);
  WriteStandardOutput("\a\r\n");
  Halt(1);
}

}  // namespace

HeadlessDisplay::HeadlessDisplay() = default;

HeadlessDisplay& TheHeadlessDisplay() {
  static HeadlessDisplay display;
  return display;
}

// The one headless display, kept with its script between openings.
const DisplayDriver kHeadlessDriver = {"HEADLESS", 0, [] { return static_cast<Display*>(&TheHeadlessDisplay()); },
                                       true};

HeadlessDisplay* Headless() {
  Display* display = CurrentDisplay();
  if (display == nullptr || display == &TheHeadlessDisplay()) return &TheHeadlessDisplay();
  return nullptr;
}

bool HeadlessDisplay::Open(int, int) {
  if (!VirtualClockActive()) UseVirtualClock();
  MouseDriverSetPointerPresent(has_pointer_);
  due_at_ = ClockMilliseconds();
  idle_since_ = due_at_;
  open_ = true;
  return true;
}

void HeadlessDisplay::Close() { open_ = false; }

void HeadlessDisplay::Reset() {
  scripted_ = true;
  steps_.clear();
  TakeCloseRequest();
  due_at_ = 0;
  idle_limit_ms_ = kDefaultIdleLimitMs;
  idle_since_ = ClockMilliseconds();
  has_pointer_ = true;
  mouse_x_ = mouse_y_ = 0;
  buttons_ = 0;
  input_.Reset();
  presents_ = 0;
  statuses_.clear();
  pacer_ = FramePacer{};
  if (open_) MouseDriverSetPointerPresent(true);
}

void HeadlessDisplay::SetIdleLimit(uint32_t ms) {
  scripted_ = true;
  idle_limit_ms_ = ms;
}

void HeadlessDisplay::ClearScript() {
  scripted_ = true;
  steps_.clear();
}

void HeadlessDisplay::SetHasPointer(bool present) {
  scripted_ = true;
  has_pointer_ = present;
  if (open_) MouseDriverSetPointerPresent(present);
}

void HeadlessDisplay::Pump() {
  CheckTerminationSignal();
  if (delivering_) return;  // a scripted callback polling the keyboard
  DeliverDueSteps();
  input_.EndOfTurn(ClockMilliseconds());
  Screen& screen = TheScreen();
  if (screen.Changed()) {
    ++presents_;
    screen.ClearChanged();
    pacer_.Presented(ClockMilliseconds());
  }
  CheckIdle();
}

void HeadlessDisplay::Refresh() {
  Screen& screen = TheScreen();
  if (!screen.Changed() || !pacer_.DueFromDrawing(ClockMilliseconds())) return;
  ++presents_;
  screen.ClearChanged();
  pacer_.Presented(ClockMilliseconds());
}

void HeadlessDisplay::WaitForInput(int ms) {
  if (ms <= 0 || delivering_) return;
  if (!scripted_) EndUnscripted();
  const uint64_t now = ClockMilliseconds();
  uint64_t wait = static_cast<uint64_t>(ms);
  if (!steps_.empty() && InputTaken() && !CloseRequested()) {
    if (due_at_ <= now) {  // input arrives: the wait is over
      DeliverDueSteps();
      return;
    }
    wait = std::min(wait, due_at_ - now);
  } else {
    // Nothing will come: the run ends at the idle limit, not later.
    const uint64_t end = std::max(idle_since_, due_at_) + idle_limit_ms_ + 1;
    wait = std::min(wait, end > now ? end - now : 1);
  }
  if (VirtualClockActive()) {
    AdvanceVirtualClock(static_cast<uint32_t>(wait));
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(wait));
  }
  CheckIdle();
}

bool HeadlessDisplay::Deliverable() const {
  return !steps_.empty() && InputTaken() && !CloseRequested() && ClockMilliseconds() >= due_at_;
}

// Delivers the steps that are due, up to and including one input step.
bool HeadlessDisplay::DeliverDueSteps() {
  struct Guard {
    bool& flag;
    explicit Guard(bool& f) : flag(f) { flag = true; }
    ~Guard() { flag = false; }
  } guard(delivering_);
  bool delivered = false;
  while (Deliverable()) {
    Step step = std::move(steps_.front());
    steps_.pop_front();
    delivered = true;
    idle_since_ = ClockMilliseconds();
    int16_t column = 0, row = 0;
    uint16_t held = 0;
    switch (step.kind) {
      case Step::kKey:
        input_.BiosKey(step.code);
        return true;
      case Step::kMove:
        mouse_x_ = step.x;
        mouse_y_ = step.y;
        input_.Pointer(step.x, step.y, buttons_);
        return true;
      case Step::kDown:
      case Step::kUp:
        if (step.kind == Step::kDown) buttons_ = static_cast<uint16_t>(buttons_ | (1u << step.button));
        else buttons_ = static_cast<uint16_t>(buttons_ & ~(1u << step.button));
        MouseDriverGetState(held, column, row);  // where the program may have put it
        input_.Pointer(column, row, buttons_);
        return true;
      case Step::kClose:
        ReportCloseRequest();
        return true;
      case Step::kWait:
        due_at_ = ClockMilliseconds() + step.ms;
        break;
      case Step::kCall:
        if (step.fn) step.fn();
        break;
    }
  }
  return delivered;
}

// Virtual time passing with nothing the program will ever get ends the run.
void HeadlessDisplay::CheckIdle() {
  const uint64_t now = ClockMilliseconds();
  const uint64_t since = std::max(idle_since_, due_at_);
  if (now <= since || now - since <= idle_limit_ms_) return;
  idle_since_ = now;  // one failure, not one per later pump
  if (steps_.empty()) {
    throw ScriptExhausted("headless display: the script ran out while the program waited for input");
  }
  throw ScriptExhausted("headless display: the program did not take the scripted input (keyboard or mouse still busy)");
}

void HeadlessDisplay::Append(Step step) {
  scripted_ = true;
  if (steps_.empty()) idle_since_ = std::max(idle_since_, ClockMilliseconds());
  steps_.push_back(std::move(step));
}

void HeadlessDisplay::Key(uint16_t bios_code) {
  Step step;
  step.kind = Step::kKey;
  step.code = bios_code;
  Append(std::move(step));
}

void HeadlessDisplay::Keys(std::initializer_list<uint16_t> codes) {
  for (uint16_t code : codes) Key(code);
}

void HeadlessDisplay::Type(std::string_view cp437) {
  for (char c : cp437) Key(KeyCodeForChar(static_cast<uint8_t>(c)));
}

void HeadlessDisplay::MouseMove(int x, int y) {
  Step step;
  step.kind = Step::kMove;
  step.x = x;
  step.y = y;
  Append(std::move(step));
}

void HeadlessDisplay::MouseDown(int button) {
  Step step;
  step.kind = Step::kDown;
  step.button = std::clamp(button, 0, 2);
  Append(std::move(step));
}

void HeadlessDisplay::MouseUp(int button) {
  Step step;
  step.kind = Step::kUp;
  step.button = std::clamp(button, 0, 2);
  Append(std::move(step));
}

void HeadlessDisplay::Click(int x, int y) {
  MouseMove(x, y);
  MouseDown(0);
  MouseUp(0);
}

void HeadlessDisplay::RequestClose() {
  Step step;
  step.kind = Step::kClose;
  Append(std::move(step));
}

void HeadlessDisplay::Wait(uint32_t ms) {
  Step step;
  step.kind = Step::kWait;
  step.ms = ms;
  Append(std::move(step));
}

void HeadlessDisplay::Call(std::function<void()> fn) {
  Step step;
  step.kind = Step::kCall;
  step.fn = std::move(fn);
  Append(std::move(step));
}

bool HeadlessDisplay::SaveSnapshot(const std::string& path) const {
  const Screen& screen = TheScreen();
  if (screen.Width() <= 0 || screen.Height() <= 0) return false;
  std::vector<uint32_t> rgb(static_cast<size_t>(screen.Width()) * screen.Height());
  ScreenToRgb(screen, rgb.data());
  DrawMouseCursor(rgb.data(), screen.Width(), screen.Height());
  return WritePng(path, rgb.data(), screen.Width(), screen.Height());
}

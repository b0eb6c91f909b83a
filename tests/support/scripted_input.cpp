/*
 * Plays a test's script of key, mouse, pad and touch input to the memory display while the program
 * under test runs. The scripting methods just queue steps; the display, which has this object as
 * its input source, calls Deliver and Wait, and these hand over a step once it is due and the
 * program has taken the input before it. Wait also moves the clock on when it is virtual. When the
 * clock passes the idle limit with nothing delivered, CheckIdle throws, so that a stuck program
 * ends its test.
 */
#include "support/scripted_input.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/displays/gamepad_map.h"
#include "platform/displays/key_translation.h"
#include "platform/pc/bios_keyboard.h"
#include "platform/pc/clock.h"
#include "platform/pc/mouse_driver.h"

namespace {

constexpr uint32_t kDefaultIdleLimitMs = 3600 * 1000;

// The pad map's row that types key, a walking one first.
const PadButton* PadRow(uint16_t key) {
  const PadButton* found = nullptr;
  for (const PadButton& row : kPadButtons)
    if (row.key == key && (found == nullptr || (row.walks && !found->walks))) found = &row;
  // Thrown at delivery, where the row is looked up, not where the test scripts the key.
  if (found == nullptr) throw std::invalid_argument("headless display: no pad button types that key");
  return found;
}

// Whether the program has taken all the input given so far.
bool InputTaken() { return BiosKeyCount() == 0 && !MouseDriverEventsPending(); }

}  // namespace

HeadlessDisplay::HeadlessDisplay() : display_(TheMemoryDisplay()) { display_.SetInputSource(this); }

HeadlessDisplay::~HeadlessDisplay() { display_.SetInputSource(nullptr); }

HeadlessDisplay& TheHeadlessDisplay() {
  static HeadlessDisplay script;
  return script;
}

HeadlessDisplay* Headless() {
  HeadlessDisplay& script = TheHeadlessDisplay();
  const Display* display = CurrentDisplay();
  // With no display open the script is given too, so steps can be queued before the program opens
  // one; another display gives nullptr.
  return display == nullptr || display == &script.Memory() ? &script : nullptr;
}

void HeadlessDisplay::Reset() {
  steps_.clear();
  display_.Reset();
  due_at_ = 0;
  idle_limit_ms_ = kDefaultIdleLimitMs;
  // If the clock is put back after this, no idle time counts until it passes this value again.
  idle_since_ = ClockMilliseconds();
  buttons_ = 0;
}

void HeadlessDisplay::Opened(MemoryDisplay&) {
  due_at_ = ClockMilliseconds();
  idle_since_ = due_at_;
}

bool HeadlessDisplay::Deliver(MemoryDisplay&) {
  if (delivering_) return false;  // a scripted callback polling the keyboard
  DeliverDueSteps();
  return true;
}

void HeadlessDisplay::Pumped(MemoryDisplay&) { CheckIdle(); }

// Cuts the wait down to the next moment when something can happen: a walk's step, a scripted step
// falling due, or the idle limit.
void HeadlessDisplay::Wait(MemoryDisplay&, int ms) {
  if (delivering_) return;
  const uint64_t now = ClockMilliseconds();
  uint64_t wait = static_cast<uint64_t>(ms);
  // A held direction walks on at its next step, as a real display wakes for it.
  if (const int64_t step = display_.Input().ToNextStep(now); step >= 0) {
    wait = std::min(wait, static_cast<uint64_t>(std::max<int64_t>(step, 1)));
  }
  if (!steps_.empty() && InputTaken() && !display_.CloseRequested()) {
    if (due_at_ <= now) {  // input arrives: the wait is over
      DeliverDueSteps();
      return;
    }
    wait = std::min(wait, due_at_ - now);
  } else {
    // Nothing will come: the run ends at the idle limit, not later.
    const uint64_t end = std::max(idle_since_, due_at_) + idle_limit_ms_ + 1;
    // The 1 added to end matches CheckIdle, which fails past the limit, not at it: idle since 1000
    // with a limit of 500, the clock must reach 1501.
    wait = std::min(wait, end > now ? end - now : 1);
  }
  if (VirtualClockActive()) {
    AdvanceVirtualClock(static_cast<uint32_t>(wait));
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(wait));
  }
  CheckIdle();
}

// Wait and Call steps are held back by this too, so they start after the program has taken the
// input before them.
bool HeadlessDisplay::Deliverable() const {
  return !steps_.empty() && InputTaken() && !display_.CloseRequested() && ClockMilliseconds() >= due_at_;
}

// Delivers the steps that are due, up to and including one input step, into
// the display's host input.
bool HeadlessDisplay::DeliverDueSteps() {
  // Clears the flag even when a callback or PadRow throws; left set, it would keep Deliver and
  // Wait from doing anything.
  struct Guard {
    bool& flag;
    explicit Guard(bool& f) : flag(f) { flag = true; }
    ~Guard() { flag = false; }
  } guard(delivering_);
  HostInput& input = display_.Input();
  bool delivered = false;
  while (Deliverable()) {
    // Taken off the queue before it runs, since a callback may append steps or call Reset, which
    // empties the queue.
    Step step = std::move(steps_.front());
    steps_.pop_front();
    delivered = true;
    idle_since_ = ClockMilliseconds();
    int16_t column = 0, row = 0;
    uint16_t held = 0;
    switch (step.kind) {
      case Step::kKey:
        input.BiosKey(step.code, step.flags);
        return true;
      case Step::kMove:
        input.Pointer(step.x, step.y, buttons_);
        return true;
      case Step::kDown:
      case Step::kUp:
        // One bit per button: pressing 0 and then 1 gives 3, and releasing 0 leaves 2. The mask
        // outlasts the step, so moves in between are drags.
        if (step.kind == Step::kDown) buttons_ = static_cast<uint16_t>(buttons_ | (1u << step.button));
        else buttons_ = static_cast<uint16_t>(buttons_ & ~(1u << step.button));
        MouseDriverGetState(held, column, row);  // where the program may have put it
        input.Pointer(column, row, buttons_);
        return true;
      case Step::kPad:
        input.PadButtonChange(step.button, PadRow(step.code), step.down, ClockMilliseconds());
        return true;
      case Step::kTouchWalk:
        input.TouchWalk(step.code != 0 ? PadRow(step.code) : nullptr, ClockMilliseconds());
        return true;
      case Step::kSwipe:
        input.TouchSteps(PadRow(step.code), step.x);
        return true;
      case Step::kClose:
        display_.UserCloses();
        return true;
      case Step::kWait:
        // Counted from when the step is reached, not from when it was scripted.
        due_at_ = ClockMilliseconds() + step.ms;
        break;
      case Step::kCall:
        // No return here: the steps after it go out in the same pass, unless the callback itself
        // left keyboard or mouse input to take.
        if (step.fn) step.fn();
        break;
    }
  }
  return delivered;
}

// Virtual time passing with nothing the program will ever get ends the run.
void HeadlessDisplay::CheckIdle() {
  const uint64_t now = ClockMilliseconds();
  // A scripted wait is not idle time: a Wait of 5000 reached at 1000 makes the count start at
  // 6000.
  const uint64_t since = std::max(idle_since_, due_at_);
  if (now <= since || now - since <= idle_limit_ms_) return;
  idle_since_ = now;  // one failure, not one per later pump
  if (steps_.empty()) {
    throw ScriptExhausted("headless display: the script ran out while the program waited for input");
  }
  throw ScriptExhausted("headless display: the program did not take the scripted input (keyboard or mouse still busy)");
}

void HeadlessDisplay::Append(Step step) {
  // Time that passed while the script was empty must not count against the new step.
  if (steps_.empty()) idle_since_ = std::max(idle_since_, ClockMilliseconds());
  steps_.push_back(std::move(step));
}

void HeadlessDisplay::Key(uint16_t bios_code) {
  Step step;
  step.kind = Step::kKey;
  step.code = bios_code;
  Append(std::move(step));
}

void HeadlessDisplay::Key(uint16_t bios_code, uint8_t shift_flags) {
  Step step;
  step.kind = Step::kKey;
  step.code = bios_code;
  step.flags = shift_flags;
  Append(std::move(step));
}

void HeadlessDisplay::Keys(std::initializer_list<uint16_t> codes) {
  for (uint16_t code : codes) Key(code);
}

void HeadlessDisplay::Type(std::string_view cp437) {
  // The cast keeps bytes from 0x80 up positive where char is signed.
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
  // Keeps the shift in the button mask within its three bits; 7 counts as 2.
  step.button = std::clamp(button, 0, 2);
  Append(std::move(step));
}

void HeadlessDisplay::MouseUp(int button) {
  Step step;
  step.kind = Step::kUp;
  step.button = std::clamp(button, 0, 2);
  Append(std::move(step));
}

// Three steps, each waiting until the program has taken the one before, so it sees the press
// before the release comes.
void HeadlessDisplay::Click(int x, int y) {
  MouseMove(x, y);
  MouseDown(0);
  MouseUp(0);
}

void HeadlessDisplay::PadButton(int pad, uint16_t key, bool down) {
  Step step;
  step.kind = Step::kPad;
  step.button = pad;
  step.code = key;
  step.down = down;
  Append(std::move(step));
}

void HeadlessDisplay::TouchWalk(uint16_t arrow_key) {
  Step step;
  step.kind = Step::kTouchWalk;
  step.code = arrow_key;
  Append(std::move(step));
}

void HeadlessDisplay::Swipe(uint16_t arrow_key, int count) {
  Step step;
  step.kind = Step::kSwipe;
  step.code = arrow_key;
  step.x = count;
  Append(std::move(step));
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

// fn runs during delivery, when Deliver gives nothing and Wait returns without moving the clock:
// it may poll the keyboard but must not wait for a later step.
void HeadlessDisplay::Call(std::function<void()> fn) {
  Step step;
  step.kind = Step::kCall;
  step.fn = std::move(fn);
  Append(std::move(step));
}

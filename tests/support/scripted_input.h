#pragma once
// The headless display as tests drive it: a script of input steps that feeds
// the display's host input, the way a player's keys and pointer reach it, and
// the display's own calls beside it. The HEADLESS driver opens the memory
// display; this is its input source.
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/displays/headless/headless_display.h"

// Thrown when the program waits for input that the script will never give.
class ScriptExhausted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class HeadlessDisplay : public HeadlessInputSource {
 public:
  HeadlessDisplay();
  ~HeadlessDisplay() override;

  // The display's own calls.
  MemoryDisplay& Memory() { return display_; }
  const char* Name() const { return display_.Name(); }
  bool HasPointer() const { return display_.HasPointer(); }
  void Pump() { display_.Pump(); }
  void WaitForInput(int ms) { display_.WaitForInput(ms); }
  const std::vector<std::string>& Statuses() const { return display_.Statuses(); }
  bool SaveSnapshot(const std::string& path) const { return display_.SaveSnapshot(path); }
  int Presents() const { return display_.Presents(); }
  bool CloseRequested() const { return display_.CloseRequested(); }
  bool TakeCloseRequest() { return display_.TakeCloseRequest(); }

  // Configuration (before InitGraph, or at any time for the pointer).
  void SetHasPointer(bool present) { display_.SetHasPointer(present); }
  // Virtual milliseconds the program may wait with an empty script before
  // ScriptExhausted is thrown.
  void SetIdleLimit(uint32_t ms) { idle_limit_ms_ = ms; }

  // Script: steps are delivered in order, one at a time, each when the program
  // has taken the previous input (the keyboard buffer and the mouse are idle)
  // and its due time on the virtual clock has come.
  void Key(uint16_t bios_code);
  // A key with modifiers held: the BIOS shift flags it comes with (kShiftLeft...).
  void Key(uint16_t bios_code, uint8_t shift_flags);
  void Keys(std::initializer_list<uint16_t> codes);
  // Types plain text (code page 437 bytes) as the keys a PC would report.
  void Type(std::string_view cp437);
  void MouseMove(int x, int y);
  void MouseDown(int button = 0);  // 0 left, 1 right, 2 middle
  void MouseUp(int button = 0);
  void Click(int x, int y);        // move, press, release
  // A gamepad's button (the BIOS key of its row in the pad map) pressed or let go.
  void PadButton(int pad, uint16_t key, bool down);
  // A finger resting on the touch walk towards an arrow key; 0 lifts it.
  void TouchWalk(uint16_t arrow_key);
  // A swipe's travel: count steps towards an arrow key.
  void Swipe(uint16_t arrow_key, int count);
  // The user closes the display (a window's close button); the next step waits
  // until the program has taken the request.
  void RequestClose();
  // The next step is not due before this many more virtual milliseconds.
  void Wait(uint32_t ms);
  // Runs a callback at this point of the script (to look at the screen mid-run).
  void Call(std::function<void()> fn);
  bool ScriptDone() const { return steps_.empty(); }
  void ClearScript() { steps_.clear(); }

  // Back to the defaults: empty script, no close request, idle limit of an
  // hour, a pointer.
  void Reset();

  // The memory display's input source.
  bool Deliver(MemoryDisplay& display) override;
  void Pumped(MemoryDisplay& display) override;
  void Wait(MemoryDisplay& display, int ms) override;
  void Opened(MemoryDisplay& display) override;

 private:
  struct Step {
    enum Kind { kKey, kMove, kDown, kUp, kPad, kTouchWalk, kSwipe, kClose, kWait, kCall } kind;
    uint16_t code = 0;
    uint8_t flags = 0;
    int x = 0, y = 0, button = 0;
    bool down = false;
    uint32_t ms = 0;
    std::function<void()> fn;
  };
  bool DeliverDueSteps();
  bool Deliverable() const;
  void Append(Step step);
  void CheckIdle();

  MemoryDisplay& display_;
  std::deque<Step> steps_;
  uint64_t due_at_ = 0;
  uint32_t idle_limit_ms_ = 3600 * 1000;
  uint64_t idle_since_ = 0;
  uint16_t buttons_ = 0;
  bool delivering_ = false;
};

// The open display as the headless one, or nullptr. With no display open it is
// the headless display the next InitGraph will open, so a script can be set first.
HeadlessDisplay* Headless();
// The one headless display with its script.
HeadlessDisplay& TheHeadlessDisplay();

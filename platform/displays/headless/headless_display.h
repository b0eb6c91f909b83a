#pragma once
// The display without a window: the screen lives in memory only, input comes from
// a script, time is the virtual clock, and the screen can be written to a PNG file.
#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"
#include "platform/displays/frame_pacer.h"
#include "platform/displays/host_input.h"

// Thrown when the program waits for input that the script will never give.
class ScriptExhausted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class HeadlessDisplay : public Display {
 public:
  HeadlessDisplay();
  const char* Name() const override { return "HEADLESS"; }
  bool Open(int width, int height) override;
  void Close() override;
  void Pump() override;
  void WaitForInput(int ms) override;
  void Refresh() override;
  bool HasPointer() const override { return has_pointer_; }
  // Keeps each status shown, in order (the window would show it as its title).
  void SetStatus(std::string_view utf8) override { statuses_.emplace_back(utf8); }
  const std::vector<std::string>& Statuses() const { return statuses_; }

  // Configuration (before InitGraph, or at any time for the pointer).
  void SetHasPointer(bool present);
  // Virtual milliseconds the program may wait with an empty script before
  // ScriptExhausted is thrown.
  void SetIdleLimit(uint32_t ms);

  // Script: steps are delivered in order, one at a time, each when the program
  // has taken the previous input (the keyboard buffer and the mouse are idle)
  // and its due time on the virtual clock has come.
  void Key(uint16_t bios_code);
  void Keys(std::initializer_list<uint16_t> codes);
  // Types plain text (code page 437 bytes) as the keys a PC would report.
  void Type(std::string_view cp437);
  void MouseMove(int x, int y);
  void MouseDown(int button = 0);  // 0 left, 1 right, 2 middle
  void MouseUp(int button = 0);
  void Click(int x, int y);        // move, press, release
  // The user closes the display (a window's close button); the next step waits
  // until the program has taken the request.
  void RequestClose();
  // The next step is not due before this many more virtual milliseconds.
  void Wait(uint32_t ms);
  // Runs a callback at this point of the script (to look at the screen mid-run).
  void Call(std::function<void()> fn);
  bool ScriptDone() const { return steps_.empty(); }
  void ClearScript();

  // Writes the screen, with the pointer when visible, as a PNG file.
  bool SaveSnapshot(const std::string& path) const;
  int Presents() const { return presents_; }
  // Back to the defaults: empty script, no close request, idle limit of an hour,
  // a pointer.
  void Reset();

 private:
  struct Step {
    enum Kind { kKey, kMove, kDown, kUp, kClose, kWait, kCall } kind;
    uint16_t code = 0;
    int x = 0, y = 0, button = 0;
    uint32_t ms = 0;
    std::function<void()> fn;
  };
  bool DeliverDueSteps();
  bool Deliverable() const;
  void Append(Step step);
  void CheckIdle();
  std::deque<Step> steps_;
  uint64_t due_at_ = 0;
  uint32_t idle_limit_ms_ = 3600 * 1000;
  uint64_t idle_since_ = 0;
  bool has_pointer_ = true;
  int mouse_x_ = 0, mouse_y_ = 0;
  uint16_t buttons_ = 0;
  HostInput input_;
  int presents_ = 0;
  std::vector<std::string> statuses_;
  FramePacer pacer_;  // presents from the drawing path, on the virtual clock
  bool open_ = false;
  bool delivering_ = false;
  // Set once a test configures the display or gives it a script; a program
  // started by hand with this driver never does, and ends at its first wait.
  bool scripted_ = false;
};

// The open display as a headless one, or nullptr. With no display open it is
// the headless display the next InitGraph will open, so a script can be set first.
HeadlessDisplay* Headless();
// The one headless display (the HEADLESS driver opens it; it outlives CloseGraph).
HeadlessDisplay& TheHeadlessDisplay();

#pragma once
// A window that records the control messages reaching it that none of its views
// took: which, from whom, and what its probe read at that moment.
#include <cstdint>
#include <functional>
#include <vector>

#include "views/event.h"
#include "windows/window.h"

struct HeardMessage {
  uint16_t Message;
  void* Sender;
  int Seen = 0;  // what the window's probe read when the message arrived
  bool operator==(const HeardMessage&) const = default;
};

class RecordingWindow : public Window {
 public:
  RecordingWindow(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const char* title = "")
      : Window(x1, y1, x2, y2, title, 15, 0) {}
  void HandleEvent(Event& event) override {
    Window::HandleEvent(event);
    if (event.Kind == evMessage && event.Message >= msgScrollBarChanged && event.Message <= msgSpinChanged) {
      Heard.push_back({event.Message, event.Info, Probe ? Probe() : 0});
      ClearEvent(event);
    }
  }
  std::vector<uint16_t> Messages() const {
    std::vector<uint16_t> numbers;
    for (const HeardMessage& heard : Heard) numbers.push_back(heard.Message);
    return numbers;
  }
  std::vector<int> Seen() const {
    std::vector<int> seen;
    for (const HeardMessage& heard : Heard) seen.push_back(heard.Seen);
    return seen;
  }
  std::vector<HeardMessage> Heard;
  std::function<int()> Probe;
};

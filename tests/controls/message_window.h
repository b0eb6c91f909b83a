#pragma once
// A window without a title that records the control messages reaching it, with
// the sender and what the sender showed at that moment.
#include <cstdint>
#include <functional>
#include <vector>

#include "views/event.h"
#include "windows/window.h"

struct HeardMessage {
  uint16_t Message;
  void* Sender;
  int Seen;  // what the window's probe read when the message arrived
};

class MessageWindow : public Window {
 public:
  MessageWindow(int16_t x1, int16_t y1, int16_t x2, int16_t y2) : Window(x1, y1, x2, y2, "", 15, 0) {}
  void HandleEvent(Event& event) override {
    Window::HandleEvent(event);
    if (event.Kind == evMessage && event.Message >= 20 && event.Message <= 25) {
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

#pragma once
// A line of text whose hot letter focuses a linked control.
#include <string_view>

#include "app/utilities/heap_string.h"
#include "views/view.h"

class Label : public View {
 public:
  Label(int16_t x, int16_t y, std::string_view text, View* link);
  void Done(bool release) override;
  void Draw() override;
  void HandleEvent(Event& event) override;
  bool IsHotKey(uint16_t key_code) override;

  HeapString Text = nullptr;  // owned
  View* Link;                 // not owned
  uint8_t HotCharPos = 0;
};

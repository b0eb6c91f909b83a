#pragma once
// The framed look of the application and every window: reliefs, optional title
// bar, and the rectangle that marks the active window.
#include <string_view>

#include "app/utilities/heap_string.h"
#include "views/group.h"

class FramedGroup : public Group {
 public:
  // title: code page 437; empty gives no title bar.
  FramedGroup(int16_t x1, int16_t y1, int16_t x2, int16_t y2, std::string_view title,
              uint8_t title_color, uint16_t help_context);
  void Done(bool release) override;
  void Draw() override;
  void HandleEvent(Event& event) override;
  void Activate() override;
  void Deactivate() override;
  void Insert(View* view) override;

  HeapString Title = nullptr;  // owned
  uint8_t TitleColor;
  uint8_t TitlePattern[8];
};

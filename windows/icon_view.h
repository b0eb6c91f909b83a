#pragma once
// An icon alone, loaded from the icon file when built.
#include "views/view.h"

class IconView : public View {
 public:
  IconView(int16_t x, int16_t y, uint16_t icon_index);
  void Done(bool release) override;
  void Draw() override;

  uint8_t* Image = nullptr;  // owned icon record
};

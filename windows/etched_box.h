#pragma once
// An engraved rectangle around a group of controls.
#include "views/view.h"

class EtchedBox : public View {
 public:
  EtchedBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
  void Draw() override;
};

#pragma once
// A 16 x 16 box holding one boolean, crossed when ticked; no label of its own.
#include "views/view.h"

class CheckBox : public View {
 public:
  CheckBox(int16_t x, int16_t y, uint16_t help_context);
  void Draw() override;
  void HandleEvent(Event& event) override;
  uint16_t DataSize() override;
  void SetData(const void* record) override;
  void GetData(void* record) override;
  void Activate() override;
  void Deactivate() override;

  void DrawMark();
  void Toggle();

  uint8_t Ticked = 0;
};

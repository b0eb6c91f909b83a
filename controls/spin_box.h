#pragma once
// A 16-bit number in a sunken field with a column of two arrow buttons that step
// it within its range.
#include "controls/value_range.h"
#include "views/view.h"

class SpinBox : public View, public ValueRange {
 public:
  SpinBox(int16_t x, int16_t y, uint16_t help_context);
  void Draw() override;
  void HandleEvent(Event& event) override;
  uint16_t DataSize() override;
  void GetData(void* record) override;
  void Activate() override;
  void Deactivate() override;
  // Appended after the view's operations.
  virtual void DrawValue(uint16_t color);

  // Maximum := max(maximum, minimum); value kept within them; no message. The
  // steps are stored last.
  void SetParams(int16_t value, int16_t minimum, int16_t maximum, int16_t page_step, int16_t arrow_step);
  void SetValue(int16_t value);
  // Draws the up (or down) button raised or sunken.
  void DrawButton(bool up, bool raised);


 protected:
  // The number field's right edge, W - S - 3.
  int16_t FieldRight() const;
};

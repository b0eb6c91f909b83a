#pragma once
// A numeric line that exchanges an 8-bit number (0..255) with the data record.
#include "controls/numeric_line.h"

class ByteLine : public NumericLine {
 public:
  ByteLine(int16_t x, int16_t y, uint16_t help_context);
  uint16_t DataSize() override;
  void SetData(const void* record) override;
  void GetData(void* record) override;
};

#pragma once
// A numeric line that exchanges a 16-bit number (0..65535) with the data record.
#include "controls/numeric_line.h"

class WordLine : public NumericLine {
 public:
  WordLine(int16_t x, int16_t y, uint16_t help_context);
  uint16_t DataSize() override;
  void SetData(const void* record) override;
  void GetData(void* record) override;
};

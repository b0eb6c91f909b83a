#pragma once
// An input line of digits, with an optional range; the kinds that exchange a
// 16-bit or an 8-bit number with the data record are WordLine and ByteLine.
#include <cstdint>

#include "controls/input_line.h"

class NumericLine : public InputLine {
 public:
  void HandleEvent(Event& event) override;
  bool Valid(uint16_t command) override;
  void SetRange(int32_t minimum, int32_t maximum);
  // The bounds that the box for a number above Largest names while no range is
  // set: those that the owner checks itself (0 and Largest until then).
  void NameLimits(int32_t minimum, int32_t maximum);

  bool Invalid = false;
  bool RangeOn = false;
  int32_t Minimum = 0;
  int32_t Maximum = 0;
  // The greatest number the data record holds (65535 or 255): anything above it
  // is refused like a number above the maximum, range or not.
  const int32_t Largest;
  int32_t NamedMinimum = 0;
  int32_t NamedMaximum;

 protected:
  NumericLine(int16_t x, int16_t y, int16_t columns, int32_t largest, uint16_t help_context);
  // The decimal value of the digits typed (at most five of them).
  int32_t TypedValue() const;
  // A number from the record: its plain decimal text with the cursor after it.
  void ShowNumber(uint32_t value);
};

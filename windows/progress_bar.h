#pragma once
// A value between two bounds as a filled bar with its percentage.
#include <string>

#include "views/view.h"

class ProgressBar : public View {
 public:
  ProgressBar(int16_t x, int16_t y, int16_t width, int16_t height, bool vertical);
  void Draw() override;

  void SetRange(int16_t value, int16_t minimum, int16_t maximum);
  void SetValue(int16_t value);
  int16_t FilledLength();
  void DrawFill(int16_t length);

  int16_t Value = 0;
  int16_t MinValue = 0;
  int16_t MaxValue = 0;
  std::string PercentText;
  bool Horizontal;
  uint8_t EmptyColor, DoneColor, TextColor;
};

#pragma once
// Captions carry their hot letter after a "~": the first "~" is removed and the
// 1-based position of the letter that followed it is kept.
#include <cstdint>
#include <string>
#include <string_view>

struct HotCaption {
  std::string Text;
  uint8_t HotCharPos = 0;  // 0 = no hot letter
};

HotCaption SplitHotLetter(std::string_view caption);
// The hot letter of a stored caption, or 0 when there is none.
uint8_t HotLetter(std::string_view text, uint8_t hot_char_pos);
// Pascal's UpCase: a-z only.
uint8_t UpCase(uint8_t c);

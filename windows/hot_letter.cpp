/*
 * Separates a caption from its hot letter mark and looks the letter up again: "E~xit" becomes
 * "Exit" with position 2, for which HotLetter returns "x".
 */
#include "windows/hot_letter.h"

HotCaption SplitHotLetter(std::string_view caption) {
  HotCaption result;
  // The cut to 255 characters keeps the 1-based position within a uint8_t.
  result.Text = std::string(caption.substr(0, 255));
  const size_t tilde = result.Text.find('~');
  if (tilde != std::string::npos) {
    result.Text.erase(tilde, 1);
    // A trailing "~" marks no letter.
    if (tilde < result.Text.size()) result.HotCharPos = static_cast<uint8_t>(tilde + 1);
  }
  return result;
}

uint8_t HotLetter(std::string_view text, uint8_t hot_char_pos) {
  if (hot_char_pos == 0 || hot_char_pos > text.size()) return 0;
  return static_cast<uint8_t>(text[hot_char_pos - 1]);
}

uint8_t UpCase(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c; }

#pragma once
// User texts reach the screen as code page 437 bytes. Source literals stay readable
// UTF-8 and are converted here, in one place.
#include <string>
#include <string_view>

std::string ToCp437(std::string_view utf8);    // unknown characters become '?'
std::string FromCp437(std::string_view cp437); // for the terminal
// The code page 437 byte of one Unicode character, or -1 when the page lacks it.
int Cp437FromUnicode(char32_t code);
// Decodes the UTF-8 character at text[i] and moves i past it. Malformed input
// (a stray or missing continuation byte, an overlong form, a surrogate, a code
// past U+10FFFF, a cut sequence) gives false and U+FFFD, and moves i one byte on.
bool DecodeUtf8(std::string_view text, size_t& i, char32_t& code);

// "Génération"_cp is the code page 437 form of the literal.
inline std::string operator""_cp(const char* text, size_t length) {
  return ToCp437(std::string_view(text, length));
}

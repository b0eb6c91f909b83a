/*
 * Converts text between UTF-8 and code page 437. Going in, ToCp437 decodes one character at a time
 * with DecodeUtf8 and maps it through Cp437FromUnicode, which searches a sorted reverse table
 * built from kUnicode and the aliases. Going out, FromCp437 indexes kUnicode directly and encodes
 * the result with AppendUtf8. The two directions are not exact inverses: aliases collapse to one
 * byte, and a few control bytes go out as themselves instead of as glyphs.
 */
#include "platform/graphics/cp437.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace {

// Unicode of every code page 437 byte; 01h..1Fh and 7Fh in their glyph forms.
constexpr std::array<char32_t, 256> kUnicode = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Other Unicode forms of the same characters.
constexpr std::pair<char32_t, uint8_t> kAliases[] = {
    {0x03B2, 0xE1},  // Greek beta for sharp s
    {0x03BC, 0xE6},  // Greek mu for micro sign
    {0x2126, 0xEA},  // ohm sign
    {0x2211, 0xE4},  // n-ary sum
    {0x2208, 0xEE},  // element of
    {0x2205, 0xED},  // empty set
    {0x00F8, 0xED},  // o with stroke
    {0x2713, 0xFB},  // check mark
    {0x25B6, 0x10},  // black right-pointing triangle
    {0x25C0, 0x11},  // black left-pointing triangle
};

// Control bytes that reach the terminal as themselves: NUL, the centring mark,
// bell, backspace, tab, line feed and carriage return.
constexpr bool IsKeptControl(uint8_t byte) {
  // Byte 03h goes out raw through FromCp437, although ToCp437 turns the heart U+2665 into that
  // same byte.
  return byte == 0x00 || byte == 0x03 || byte == 0x07 || byte == 0x08 || byte == 0x09 ||
         byte == 0x0A || byte == 0x0D;
}

// Pairs of Unicode code and page byte, sorted for binary search. The array is sized from kAliases,
// so a new alias makes its own room.
struct Reverse {
  std::array<std::pair<char32_t, uint8_t>, 256 + std::size(kAliases)> entries{};
  Reverse() {
    size_t n = 0;
    for (int byte = 0; byte < 256; ++byte) {
      entries[n++] = {kUnicode[byte], static_cast<uint8_t>(byte)};
    }
    for (const auto& alias : kAliases) entries[n++] = alias;
    // Pairs compare by code first and then by byte; the binary search in Find depends on this
    // order.
    std::sort(entries.begin(), entries.end());
  }
  bool Find(char32_t code, uint8_t& byte) const {
    // Byte 0 is the smallest second value, so the search stops at the first entry of the code, if
    // there is one. U+03B2 lands on its alias entry and gives E1h.
    auto it = std::lower_bound(entries.begin(), entries.end(), std::pair<char32_t, uint8_t>{code, 0});
    if (it == entries.end() || it->first != code) return false;
    byte = it->second;
    return true;
  }
};

const Reverse& ReverseTable() {
  // Built and sorted on the first call, then shared by later ones.
  static const Reverse table;
  return table;
}

// Handles codes up to U+FFFF, which covers kUnicode: U+00E9 becomes C3 A9 and U+2588 becomes E2 96
// 88.
void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

// The caller must pass i < text.size(), since the lead byte is read unchecked. Until the sequence
// has proved valid i stays put, so after a failure decoding resumes at the byte right after the
// lead.
bool DecodeUtf8(std::string_view text, size_t& i, char32_t& code) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const auto malformed = [&] {
    ++i;
    code = 0xFFFD;
    return false;
  };
  const uint8_t lead = byte(i);
  if (lead < 0x80) {
    ++i;
    code = lead;
    return true;
  }
  int extra;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    code = lead & 0x07;
  } else {
    return malformed();
  }
  // The last continuation byte sits at i + extra and must lie inside the text. When E2 96 ends the
  // text, i + 2 equals the size and the sequence counts as cut.
  if (i + extra >= text.size()) return malformed();
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return malformed();
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  // The smallest code that needs each length, indexed by the number of continuation bytes. C0 80
  // decodes to 0, which is below 0x80, and is rejected as overlong.
  static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
  if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return malformed();
  i += extra + 1;
  return true;
}

int Cp437FromUnicode(char32_t code) {
  // These codes bypass the table, so U+007F gives 7Fh, just as U+2302 does through the table.
  if (code < 0x80) return static_cast<int>(code);  // ASCII, control characters included
  uint8_t byte;
  return ReverseTable().Find(code, byte) ? byte : -1;
}

std::string ToCp437(std::string_view utf8) {
  std::string out;
  // Each turn of the loop consumes at least one byte and appends exactly one, so the result fits
  // this reservation.
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t code;
    // The return value can be ignored: malformed input leaves U+FFFD, which the page lacks, so it
    // comes out as '?'.
    DecodeUtf8(utf8, i, code);
    const int byte = Cp437FromUnicode(code);
    out += byte >= 0 ? static_cast<char>(byte) : '?';
  }
  return out;
}

std::string FromCp437(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() * 2);
  for (char c : cp437) {
    // Where char is signed, bytes from 80h up would index the table with a negative number without
    // this cast.
    auto byte = static_cast<uint8_t>(c);
    AppendUtf8(out, IsKeptControl(byte) ? char32_t{byte} : kUnicode[byte]);
  }
  return out;
}

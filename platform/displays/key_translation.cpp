#include "platform/displays/key_translation.h"

#include <array>

#include "platform/graphics/cp437.h"

namespace {

enum class Kind : uint8_t { kNone, kCharacter, kKeypadDigit, kKeypad, kOther };

// One physical key (by USB HID usage) as a US PC keyboard's BIOS reports it.
struct KeyEntry {
  Kind kind = Kind::kNone;
  uint8_t scan = 0;
  uint16_t normal = 0, shift = 0, ctrl = 0, alt = 0;
};

constexpr int kUsageCount = 104;
constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz";
// Scan codes of A..Z.
constexpr uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                     0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                     0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

constexpr uint16_t Code(uint8_t scan, uint8_t character) {
  return static_cast<uint16_t>(scan << 8 | character);
}

constexpr std::array<KeyEntry, kUsageCount> BuildTable() {
  std::array<KeyEntry, kUsageCount> t{};
  for (int i = 0; i < 26; ++i) {  // usages 4..29: A..Z
    const uint8_t s = kLetterScan[i];
    t[4 + i] = {Kind::kCharacter, s, Code(s, static_cast<uint8_t>(kLetters[i])),
                Code(s, static_cast<uint8_t>(kLetters[i] - 'a' + 'A')), Code(s, static_cast<uint8_t>(i + 1)),
                Code(s, 0)};
  }
  constexpr char kDigits[] = "1234567890";
  constexpr char kShifted[] = "!@#$%^&*()";
  for (int i = 0; i < 10; ++i) {  // usages 30..39: the top row 1..9, 0
    const auto s = static_cast<uint8_t>(0x02 + i);
    t[30 + i] = {Kind::kCharacter, s, Code(s, static_cast<uint8_t>(kDigits[i])),
                 Code(s, static_cast<uint8_t>(kShifted[i])), 0, Code(static_cast<uint8_t>(0x78 + i), 0)};
  }
  t[31].ctrl = 0x0300;  // Ctrl-2: NUL
  t[35].ctrl = 0x071E;  // Ctrl-6: RS
  t[40] = {Kind::kOther, 0x1C, 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00};  // Enter
  t[41] = {Kind::kOther, 0x01, 0x011B, 0x011B, 0x011B, 0x0100};  // Esc
  t[42] = {Kind::kOther, 0x0E, 0x0E08, 0x0E08, 0x0E7F, 0x0E00};  // Backspace
  t[43] = {Kind::kOther, 0x0F, 0x0F09, 0x0F00, 0x9400, 0xA500};  // Tab
  t[44] = {Kind::kCharacter, 0x39, 0x3920, 0x3920, 0x3920, 0x3920};  // Space
  t[45] = {Kind::kCharacter, 0x0C, 0x0C2D, 0x0C5F, 0x0C1F, 0x8200};  // - _
  t[46] = {Kind::kCharacter, 0x0D, 0x0D3D, 0x0D2B, 0, 0x8300};       // = +
  t[47] = {Kind::kCharacter, 0x1A, 0x1A5B, 0x1A7B, 0x1A1B, 0x1A00};  // [ {
  t[48] = {Kind::kCharacter, 0x1B, 0x1B5D, 0x1B7D, 0x1B1D, 0x1B00};  // ] }
  t[49] = {Kind::kCharacter, 0x2B, 0x2B5C, 0x2B7C, 0x2B1C, 0x2B00};  // \ |
  t[50] = t[49];                                                     // the ISO key beside Enter
  t[51] = {Kind::kCharacter, 0x27, 0x273B, 0x273A, 0, 0x2700};       // ; :
  t[52] = {Kind::kCharacter, 0x28, 0x2827, 0x2822, 0, 0x2800};       // ' "
  t[53] = {Kind::kCharacter, 0x29, 0x2960, 0x297E, 0, 0x2900};       // ` ~
  t[54] = {Kind::kCharacter, 0x33, 0x332C, 0x333C, 0, 0x3300};       // , <
  t[55] = {Kind::kCharacter, 0x34, 0x342E, 0x343E, 0, 0x3400};       // . >
  t[56] = {Kind::kCharacter, 0x35, 0x352F, 0x353F, 0, 0x3500};       // / ?
  for (int i = 0; i < 10; ++i) {  // usages 58..67: F1..F10
    const auto s = static_cast<uint8_t>(0x3B + i);
    t[58 + i] = {Kind::kOther, s, Code(s, 0), Code(static_cast<uint8_t>(0x54 + i), 0),
                 Code(static_cast<uint8_t>(0x5E + i), 0), Code(static_cast<uint8_t>(0x68 + i), 0)};
  }
  t[68] = {Kind::kOther, 0x57, 0x8500, 0x8700, 0x8900, 0x8B00};  // F11
  t[69] = {Kind::kOther, 0x58, 0x8600, 0x8800, 0x8A00, 0x8C00};  // F12
  // Pause: the last byte of its make code (E1 1D 45), no character; Ctrl+Pause is Break.
  t[72] = {Kind::kOther, 0x45, 0x4500, 0x4500, 0, 0x4500};
  t[73] = {Kind::kOther, 0x52, 0x5200, 0x5200, 0x9200, 0xA200};  // Ins
  t[74] = {Kind::kOther, 0x47, 0x4700, 0x4700, 0x7700, 0x9700};  // Home
  t[75] = {Kind::kOther, 0x49, 0x4900, 0x4900, 0x8400, 0x9900};  // PgUp
  t[76] = {Kind::kOther, 0x53, 0x5300, 0x5300, 0x9300, 0xA300};  // Del
  t[77] = {Kind::kOther, 0x4F, 0x4F00, 0x4F00, 0x7500, 0x9F00};  // End
  t[78] = {Kind::kOther, 0x51, 0x5100, 0x5100, 0x7600, 0xA100};  // PgDn
  t[79] = {Kind::kOther, 0x4D, 0x4D00, 0x4D00, 0x7400, 0x9D00};  // Right
  t[80] = {Kind::kOther, 0x4B, 0x4B00, 0x4B00, 0x7300, 0x9B00};  // Left
  t[81] = {Kind::kOther, 0x50, 0x5000, 0x5000, 0x9100, 0xA000};  // Down
  t[82] = {Kind::kOther, 0x48, 0x4800, 0x4800, 0x8D00, 0x9800};  // Up
  t[84] = {Kind::kKeypad, 0x35, 0x352F, 0x352F, 0x9500, 0xA400};  // keypad /
  t[85] = {Kind::kKeypad, 0x37, 0x372A, 0x372A, 0x9600, 0x3700};  // keypad *
  t[86] = {Kind::kKeypad, 0x4A, 0x4A2D, 0x4A2D, 0x8E00, 0x4A00};  // keypad -
  t[87] = {Kind::kKeypad, 0x4E, 0x4E2B, 0x4E2B, 0x9000, 0x4E00};  // keypad +
  t[88] = {Kind::kKeypad, 0x1C, 0x1C0D, 0x1C0D, 0x1C0A, 0xA600};  // keypad Enter
  // Usages 89..99: keypad 1..9, 0 and the decimal point; the digit with Num Lock,
  // the cursor key without. Alt with a keypad digit enters a character code on a
  // PC, which is not simulated.
  struct Pad {
    uint8_t scan;
    char digit;
    uint16_t ctrl;
  };
  constexpr Pad kPad[11] = {{0x4F, '1', 0x7500}, {0x50, '2', 0x9100}, {0x51, '3', 0x7600},
                            {0x4B, '4', 0x7300}, {0x4C, '5', 0x8F00}, {0x4D, '6', 0x7400},
                            {0x47, '7', 0x7700}, {0x48, '8', 0x8D00}, {0x49, '9', 0x8400},
                            {0x52, '0', 0x9200}, {0x53, '.', 0x9300}};
  for (int i = 0; i < 11; ++i) {
    const Pad& p = kPad[i];
    t[89 + i] = {Kind::kKeypadDigit, p.scan, Code(p.scan, 0), Code(p.scan, 0), p.ctrl, 0};
  }
  t[100] = {Kind::kCharacter, 0x56, 0x565C, 0x567C, 0, 0};  // the ISO key beside left Shift
  return t;
}

constexpr std::array<KeyEntry, kUsageCount> kTable = BuildTable();

int Cp437Of(uint32_t text) { return Cp437FromUnicode(static_cast<char32_t>(text)); }

// 'A'..'Z' for an ASCII letter, else 0.
char UpperLetter(uint32_t text) {
  if (text >= 'a' && text <= 'z') return static_cast<char>(text - 'a' + 'A');
  if (text >= 'A' && text <= 'Z') return static_cast<char>(text);
  return 0;
}

bool IsTopRow(int usage) { return (usage >= 30 && usage <= 39) || usage == 45 || usage == 46; }

// The US character key that gives this character, with or without Shift.
const KeyEntry* UsKeyFor(uint8_t c) {
  for (const KeyEntry& key : kTable) {
    if (key.kind == Kind::kCharacter && ((key.normal & 0xFF) == c || (key.shift & 0xFF) == c)) return &key;
  }
  return nullptr;
}

char PositionLetter(int usage) { return usage >= 4 && usage <= 29 ? static_cast<char>('A' + usage - 4) : 0; }

// Scan codes of the characters of a French keyboard that sit on keys of their
// own; other accented letters take their base letter's key.
struct CharScan {
  uint8_t character;
  uint8_t scan;
};
constexpr CharScan kFrenchKeys[] = {{0x82, 0x03}, {0x8A, 0x08}, {0x87, 0x0A}, {0x85, 0x0B},
                                    {0x97, 0x28}, {0x9C, 0x1B}, {0xE6, 0x2B}, {0xF8, 0x0C},
                                    {0xFD, 0x29}};
// Base letters of the accented letters 80h..A5h of the code page.
constexpr char kBaseLetter[0xA6 - 0x80 + 1] = "CUEAAAACEEEIIIAAEAAOOOUUYOU\0\0\0\0\0AIOUNN";

}  // namespace

uint16_t KeyCodeForChar(uint8_t c) {
  switch (c) {
    case 0x00: return 0;
    case 0x08: return 0x0E08;
    case 0x09: return 0x0F09;
    case 0x0A: return 0x1C0A;
    case 0x0D: return 0x1C0D;
    case 0x1B: return 0x011B;
    case 0x1C: return 0x2B1C;
    case 0x1D: return 0x1B1D;
    case 0x1E: return 0x071E;
    case 0x1F: return 0x0C1F;
    case 0x7F: return 0x0E7F;
    case 0xE1: return Code(kLetterScan['S' - 'A'], c);  // sharp s
    default: break;
  }
  if (c < 0x1B) return Code(kLetterScan[c - 1], c);  // Ctrl+letter
  if (c < 0x80) {
    const KeyEntry* key = UsKeyFor(c);
    return Code(key != nullptr ? key->scan : 0, c);
  }
  for (const CharScan& key : kFrenchKeys) {
    if (key.character == c) return Code(key.scan, c);
  }
  if (c <= 0xA5 && kBaseLetter[c - 0x80] != 0) return Code(kLetterScan[kBaseLetter[c - 0x80] - 'A'], c);
  return Code(0, c);  // typed as Alt + keypad digits on a PC
}

uint16_t TranslateKey(const HostKey& key) {
  if (key.scancode < 0 || key.scancode >= kUsageCount) return 0;
  const KeyEntry& entry = kTable[key.scancode];
  switch (entry.kind) {
    case Kind::kNone:
      return 0;
    case Kind::kOther:
    case Kind::kKeypad:
      // The BIOS looks at Alt first, then Ctrl, then Shift.
      return key.alt ? entry.alt : key.ctrl ? entry.ctrl : key.shift ? entry.shift : entry.normal;
    case Kind::kKeypadDigit: {
      if (key.alt) return 0;
      if (key.ctrl) return entry.ctrl;
      const int c = Cp437Of(key.text);
      // Num Lock on: the layout gives the digit (or its decimal separator).
      if (c >= '0' && c <= '9') return Code(entry.scan, static_cast<uint8_t>(c));
      if (c == '.' || c == ',') return Code(entry.scan, static_cast<uint8_t>(c));
      return entry.normal;
    }
    case Kind::kCharacter:
      break;
  }
  // Letters follow the user's layout, so that Alt or Ctrl with the key printed
  // "Q" reports Q wherever it sits. The top row reports its position (its digit
  // on every layout); other characters the US key that carries them.
  char letter = UpperLetter(key.text);
  if (letter == 0 && key.text == 0) letter = PositionLetter(key.scancode);
  if (key.alt || key.ctrl) {
    if (letter != 0) {
      return key.alt ? Code(kLetterScan[letter - 'A'], 0)
                     : Code(kLetterScan[letter - 'A'], static_cast<uint8_t>(letter - 'A' + 1));
    }
    const KeyEntry* source = &entry;
    if (!IsTopRow(key.scancode) && key.text != 0) {
      const int c = Cp437Of(key.text);
      source = c > 0 && c < 0x80 ? UsKeyFor(static_cast<uint8_t>(c)) : nullptr;
      if (source == nullptr && PositionLetter(key.scancode) == 0) source = &entry;
      if (source == nullptr) return 0;
    }
    return key.alt ? source->alt : source->ctrl;
  }
  if (key.text == 0) return key.shift ? entry.shift : entry.normal;
  // The unshifted layout character with Shift: a letter's capital, whatever the layout.
  const uint32_t text = key.shift && key.text >= 'a' && key.text <= 'z' ? key.text - 'a' + 'A' : key.text;
  const int c = Cp437Of(text);
  if (c <= 0) return 0;  // a character the code page does not have
  return KeyCodeForChar(static_cast<uint8_t>(c));
}

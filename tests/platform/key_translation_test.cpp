/*
 * Checks the two ways to a PC BIOS key code: TranslateKey starts from a host key with its text and
 * modifiers, KeyCodeForChar from a character alone. Both give a 16-bit code with the scan code in
 * the high byte and the character in the low byte, and 0 when there is nothing to deliver. The
 * first test walks a table of named cases, the second a short list of characters, and the last the
 * printable ASCII range.
 */
#include "platform/displays/key_translation.h"

#include <gtest/gtest.h>

namespace {

// USB HID usages of the keys used below.
enum Usage {
  // The enum is unscoped so that its values convert implicitly to the usage number in HostKey; a
  // few rows below give that number directly, including -1 and 5000, which name no key.
  kA = 4, kE = 8, kM = 16, kQ = 20, kW = 26, kY = 28, kZ = 29,
  k1 = 30, k2 = 31, k6 = 35, k7 = 36, k9 = 38, k0 = 39,
  kEnter = 40, kEsc = 41, kBackspace = 42, kTab = 43, kSpace = 44, kMinus = 45, kEquals = 46,
  kLeftBracket = 47, kApostrophe = 52, kSemicolon = 51, kComma = 54, kCapsLock = 57,
  kF1 = 58, kF4 = 61, kF6 = 63, kF10 = 67, kF11 = 68, kF12 = 69,
  kIns = 73, kHome = 74, kPgUp = 75, kDel = 76, kEnd = 77, kPgDn = 78,
  kRight = 79, kLeft = 80, kDown = 81, kUp = 82,
  kPadMinus = 86, kPadPlus = 87, kPadEnter = 88, kPad4 = 92, kPadPoint = 99, kLeftShift = 225,
};

// One row of the table: a host key and the code it must give. A code of 0 means that the key
// produces nothing.
struct Case {
  // Printed when the row fails, since the loop over the table would otherwise not tell which row
  // it was.
  const char* what;
  // Filled by position: usage, Unicode text (0 if the host gave none), then Shift, Ctrl and Alt.
  HostKey key;
  uint16_t code;
};

// Short names keep the three modifier columns of the table aligned; their order is Shift, Ctrl,
// Alt.
constexpr bool N = false, Y = true;

// The rows fix which input wins. Ctrl keeps the scan code but makes a control character: 'a' 0x61
// becomes 0x01, giving 0x1E01. Alt with a letter clears the low byte and takes the scan code from
// the letter typed, so 'q' at the US A position gives 0x1000, not 0x1E00. Plain accented text
// keeps the scan code of the physical key: é on the 2 key is 0x03 with code page character 0x82.
// On the keypad the text decides: '4' gives 0x4B34, no text gives 0x4B00.
const Case kCases[] = {
    // Letters, digits, punctuation, with and without Shift (US layout).
    {"a", {kA, 'a', N, N, N}, 0x1E61},
    {"Shift a", {kA, 'A', Y, N, N}, 0x1E41},
    {"Shift a, unshifted text", {kA, 'a', Y, N, N}, 0x1E41},
    {"Caps Lock a", {kA, 'A', N, N, N}, 0x1E41},
    {"1", {k1, '1', N, N, N}, 0x0231},
    {"Shift 1", {k1, '!', Y, N, N}, 0x0221},
    {"-", {kMinus, '-', N, N, N}, 0x0C2D},
    {"Shift =", {kEquals, '+', Y, N, N}, 0x0D2B},
    {";", {kSemicolon, ';', N, N, N}, 0x273B},
    {"Shift ,", {kComma, '<', Y, N, N}, 0x333C},
    {"Space", {kSpace, ' ', N, N, N}, 0x3920},
    {"no text from the host", {kQ, 0, Y, N, N}, 0x1051},
    // Ctrl.
    {"Ctrl a", {kA, 'a', N, Y, N}, 0x1E01},
    {"Ctrl z", {kZ, 'z', N, Y, N}, 0x2C1A},
    {"Ctrl Shift a", {kA, 'A', Y, Y, N}, 0x1E01},
    {"Ctrl 2", {k2, '2', N, Y, N}, 0x0300},
    {"Ctrl 6", {k6, '6', N, Y, N}, 0x071E},
    {"Ctrl -", {kMinus, '-', N, Y, N}, 0x0C1F},
    {"Ctrl [", {kLeftBracket, '[', N, Y, N}, 0x1A1B},
    {"Ctrl 1 gives nothing", {k1, '1', N, Y, N}, 0},
    {"Ctrl Backspace", {kBackspace, 0, N, Y, N}, 0x0E7F},
    {"Ctrl Enter", {kEnter, 0, N, Y, N}, 0x1C0A},
    // Alt.
    {"Alt a", {kA, 'a', N, N, Y}, 0x1E00},
    {"Alt x", {27, 'x', N, N, Y}, 0x2D00},
    {"Alt k", {14, 'k', N, N, Y}, 0x2500},
    {"Alt Shift q", {kQ, 'Q', Y, N, Y}, 0x1000},
    {"Alt 1", {k1, '1', N, N, Y}, 0x7800},
    {"Alt 0", {k0, '0', N, N, Y}, 0x8100},
    {"Alt -", {kMinus, '-', N, N, Y}, 0x8200},
    {"Alt =", {kEquals, '=', N, N, Y}, 0x8300},
    {"Alt ,", {kComma, ',', N, N, Y}, 0x3300},
    // The user's layout chooses the letter for Alt and Ctrl.
    {"AZERTY Alt Q (US A position)", {kA, 'q', N, N, Y}, 0x1000},
    {"AZERTY Alt A (US Q position)", {kQ, 'a', N, N, Y}, 0x1E00},
    {"AZERTY Alt M (US ; position)", {kSemicolon, 'm', N, N, Y}, 0x3200},
    {"AZERTY Alt , (US M position)", {kM, ',', N, N, Y}, 0x3300},
    {"AZERTY Alt W (US Z position)", {kZ, 'w', N, N, Y}, 0x1100},
    {"AZERTY Ctrl W", {kZ, 'w', N, Y, N}, 0x1117},
    {"AZERTY Alt 1 (key & 1)", {k1, '&', N, N, Y}, 0x7800},
    {"AZERTY Alt 2 (key é 2)", {k2, 0xE9, N, N, Y}, 0x7900},
    {"QWERTZ Alt Z", {kY, 'z', N, N, Y}, 0x2C00},
    {"QWERTZ Alt Y", {kZ, 'y', N, N, Y}, 0x1500},
    // Accented letters typed on a French keyboard.
    {"é", {k2, 0xE9, N, N, N}, 0x0382},
    {"è", {k7, 0xE8, N, N, N}, 0x088A},
    {"ç", {k9, 0xE7, N, N, N}, 0x0A87},
    {"à", {k0, 0xE0, N, N, N}, 0x0B85},
    {"ù", {kApostrophe, 0xF9, N, N, N}, 0x2897},
    {"ê (dead key)", {kE, 0xEA, N, N, N}, 0x1288},
    {"AZERTY &", {k1, '&', N, N, N}, 0x0826},
    {"a character the code page lacks", {kE, 0x20AC, N, N, N}, 0},
    // Keys of their own.
    {"Esc", {kEsc, 0x1B, N, N, N}, 0x011B},
    {"Enter", {kEnter, '\r', N, N, N}, 0x1C0D},
    {"Tab", {kTab, '\t', N, N, N}, 0x0F09},
    {"Shift Tab", {kTab, 0, Y, N, N}, 0x0F00},
    {"Backspace", {kBackspace, 0, N, N, N}, 0x0E08},
    {"F1", {kF1, 0, N, N, N}, 0x3B00},
    {"F6", {kF6, 0, N, N, N}, 0x4000},
    {"Shift F6", {kF6, 0, Y, N, N}, 0x5900},
    {"F10", {kF10, 0, N, N, N}, 0x4400},
    {"Ctrl F1", {kF1, 0, N, Y, N}, 0x5E00},
    {"Alt F4", {kF4, 0, N, N, Y}, 0x6B00},
    {"F11", {kF11, 0, N, N, N}, 0x8500},
    {"Shift F12", {kF12, 0, Y, N, N}, 0x8800},
    {"Home", {kHome, 0, N, N, N}, 0x4700},
    {"Up", {kUp, 0, N, N, N}, 0x4800},
    {"PgUp", {kPgUp, 0, N, N, N}, 0x4900},
    {"Left", {kLeft, 0, N, N, N}, 0x4B00},
    {"Right", {kRight, 0, N, N, N}, 0x4D00},
    {"End", {kEnd, 0, N, N, N}, 0x4F00},
    {"Down", {kDown, 0, N, N, N}, 0x5000},
    {"PgDn", {kPgDn, 0, N, N, N}, 0x5100},
    {"Ins", {kIns, 0, N, N, N}, 0x5200},
    {"Del", {kDel, 0, N, N, N}, 0x5300},
    {"Shift Left", {kLeft, 0, Y, N, N}, 0x4B00},
    {"Ctrl Left", {kLeft, 0, N, Y, N}, 0x7300},
    {"Ctrl Right", {kRight, 0, N, Y, N}, 0x7400},
    {"Ctrl PgDn", {kPgDn, 0, N, Y, N}, 0x7600},
    {"Ctrl PgUp", {kPgUp, 0, N, Y, N}, 0x8400},
    {"Ctrl Home", {kHome, 0, N, Y, N}, 0x7700},
    {"Ctrl End", {kEnd, 0, N, Y, N}, 0x7500},
    // Keypad.
    {"keypad 4, Num Lock on", {kPad4, '4', N, N, N}, 0x4B34},
    {"keypad 4, Num Lock off", {kPad4, 0, N, N, N}, 0x4B00},
    {"Ctrl keypad 4", {kPad4, 0, N, Y, N}, 0x7300},
    {"keypad decimal point", {kPadPoint, '.', N, N, N}, 0x532E},
    {"keypad Del", {kPadPoint, 0, N, N, N}, 0x5300},
    {"keypad -", {kPadMinus, '-', N, N, N}, 0x4A2D},
    {"keypad +", {kPadPlus, '+', N, N, N}, 0x4E2B},
    {"keypad Enter", {kPadEnter, '\r', N, N, N}, 0x1C0D},
    // Keys without a code.
    {"Shift alone", {kLeftShift, 0, Y, N, N}, 0},
    {"Caps Lock", {kCapsLock, 0, N, N, N}, 0},
    {"negative usage", {-1, 'a', N, N, N}, 0},
    {"unknown usage", {5000, 'a', N, N, N}, 0},
};

// EXPECT rather than ASSERT lets one run report all failing rows.
TEST(KeyTranslation, HostKeysGiveTheBiosCodesOfAPc) {
  for (const Case& c : kCases) {
    // The second call runs only on a mismatch, to show the code in hexadecimal beside the row's
    // name.
    EXPECT_EQ(TranslateKey(c.key), c.code) << c.what << std::hex << ": got 0x" << TranslateKey(c.key);
  }
}

// Without a key to start from, the scan code is that of a key which could have typed the
// character. For é (0x82) it is 0x03, the 2 key of a French keyboard; for É (0x90) it is 0x12, the
// E key. A character with no such key, such as 0xB0, keeps scan code 0.
TEST(KeyTranslation, TypedCharactersGetAPlausibleScanCode) {
  const struct {
    uint8_t character;
    uint16_t code;
  } cases[] = {
      {'a', 0x1E61}, {'A', 0x1E41}, {'1', 0x0231}, {'!', 0x0221}, {' ', 0x3920}, {'~', 0x297E},
      {'\r', 0x1C0D}, {'\b', 0x0E08}, {'\t', 0x0F09}, {0x1B, 0x011B}, {0x01, 0x1E01},
      {0x82, 0x0382},  // é
      {0x90, 0x1290},  // É
      {0x80, 0x2E80},  // Ç
      {0x88, 0x1288},  // ê
      {0x9C, 0x1B9C},  // £
      {0xB0, 0x00B0},  // a block graphic: Alt and keypad digits on a PC
      {0x00, 0x0000},
  };
  for (const auto& c : cases) {
    // The conversion to int matters: a uint8_t would be streamed as a character, not as a number.
    EXPECT_EQ(KeyCodeForChar(c.character), c.code) << std::hex << int{c.character};
  }
}

TEST(KeyTranslation, EveryPrintableAsciiCharacterHasItsUsKey) {
  // The range stops at 0x7E, because 0x7F is a control character.
  for (int c = 0x20; c < 0x7F; ++c) {
    const uint16_t code = KeyCodeForChar(static_cast<uint8_t>(c));
    EXPECT_EQ(code & 0xFF, c);
    // A scan code of 0 would mean that no key was found for the character.
    EXPECT_NE(code >> 8, 0) << char(c);
  }
}

}  // namespace

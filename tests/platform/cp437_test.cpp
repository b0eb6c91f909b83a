/*
 * Checks the conversion between UTF-8 and code page 437 in both directions, and the strict UTF-8
 * decoder. French letters are compared with fixed bytes first; the round trips then show that the
 * two directions agree. The later tests feed malformed bytes, where the number of question marks
 * tells how far the decoder moves after a failure.
 */
#include "platform/graphics/cp437.h"

#include <gtest/gtest.h>

#include <string>

TEST(Cp437, FrenchLettersHaveTheirCodePageBytes) {
  EXPECT_EQ(ToCp437("é"), "\x82");
  EXPECT_EQ(ToCp437("Génération en cours..."), "G\x82n\x82ration en cours...");
  EXPECT_EQ(ToCp437("àâäçèéêëîïôöùûüÉÇ"),
            "\x85\x83\x84\x87\x8A\x82\x88\x89\x8C\x8B\x93\x94\x97\x96\x81\x90\x80");
  // The literal is cut before "che" because a hex escape swallows the hex digits after it: the c
  // would join \x8A.
  EXPECT_EQ("Flèche"_cp, "Fl\x8A" "che");
}

TEST(Cp437, FrenchTextRoundTrips) {
  const std::string text = "Erreur: Plus assez de mémoire disponible. àâäçèéêëîïôöùûüÿÉÇÄÖÜ «»°";
  EXPECT_EQ(FromCp437(ToCp437(text)), text);
}

TEST(Cp437, EveryByteRoundTrips) {
  for (int byte = 0; byte < 256; ++byte) {
    // Built with a length, so byte 0 gives a string of one character and not an empty one.
    const std::string one(1, static_cast<char>(byte));
    EXPECT_EQ(ToCp437(FromCp437(one)), one) << "byte " << byte;
  }
}

TEST(Cp437, ControlCharactersReachTheTerminalAsThemselves) {
  EXPECT_EQ(FromCp437("a\r\n\x07\x03"), "a\r\n\x07\x03");
  // Other low bytes are the code page's symbols, never terminal controls.
  EXPECT_EQ(FromCp437("\x10\x11\x1E\x1F\x1B"), "►◄▲▼←");
  // 0xFF becomes the no-break space, written as an escape because it would look like a plain space
  // here.
  EXPECT_EQ(FromCp437("\x7F\xDC\xFF"), "⌂▄\u00A0");
}

TEST(Cp437, UnknownAndMalformedInputBecomesQuestionMarks) {
  EXPECT_EQ(ToCp437("€"), "?");
  EXPECT_EQ(ToCp437("a\xFF" "b"), "a?b");
  EXPECT_EQ(ToCp437("\xC3"), "?");          // cut sequence
  EXPECT_EQ(ToCp437("\xC0\xAF"), "??");     // overlong form
  // 0xED fails and is skipped alone; 0xA0 and 0x80 are then stray continuations, hence three
  // marks. A valid character without a code page byte gives just one.
  EXPECT_EQ(ToCp437("\xED\xA0\x80"), "???");  // surrogate
  EXPECT_EQ(ToCp437("😀"), "?");
  EXPECT_EQ(ToCp437(""), "");
}

// The one decoder of the program (the code page conversion, the text typed,
// the help compiler): each malformed sequence fails at its first byte.
TEST(Utf8, DecodesStrictly) {
  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
    char32_t code;
    size_t next;
  };
  const Case cases[] = {
      {"ASCII", "a", true, 'a', 1},
      {"two bytes", "\xC3\xA9", true, 0xE9, 2},
      {"three bytes", "\xE2\x82\xAC", true, 0x20AC, 3},
      {"four bytes", "\xF0\x9F\x98\x80", true, 0x1F600, 4},
      {"the last code", "\xF4\x8F\xBF\xBF", true, 0x10FFFF, 4},
      {"a stray continuation", "\x80", false, 0xFFFD, 1},
      {"a bad continuation", "\xC3(", false, 0xFFFD, 1},
      {"a cut sequence", "\xE2\x82", false, 0xFFFD, 1},
      {"an overlong slash", "\xC0\xAF", false, 0xFFFD, 1},
      {"an overlong three-byte form", "\xE0\x80\xAF", false, 0xFFFD, 1},
      {"a surrogate", "\xED\xA0\x80", false, 0xFFFD, 1},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false, 0xFFFD, 1},
      {"no such lead byte", "\xF8\x88\x80\x80\x80", false, 0xFFFD, 1},
  };
  for (const Case& c : cases) {
    size_t i = 0;
    char32_t code = 0;
    EXPECT_EQ(DecodeUtf8(c.bytes, i, code), c.ok) << c.what;
    EXPECT_EQ(code, c.code) << c.what;
    EXPECT_EQ(i, c.next) << c.what;
  }
  EXPECT_EQ(ToCp437("\xC0\xAF" "é"), "??\x82");
}

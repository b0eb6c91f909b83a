/*
 * Checks the conversion between UTF-8 and code page 437 in both directions, from known letters to
 * whole round trips and malformed input. What has no code page form becomes a question mark and
 * does not stop the conversion.
 */
#include "platform/graphics/cp437.h"

#include <gtest/gtest.h>

TEST(Cp437, FrenchLettersHaveTheirCodePageBytes) {
  EXPECT_EQ(ToCp437("é"), "\x82");
  EXPECT_EQ(ToCp437("Génération en cours..."), "G\x82n\x82ration en cours...");
  EXPECT_EQ(ToCp437("àâäçèéêëîïôöùûüÉÇ"),
            "\x85\x83\x84\x87\x8A\x82\x88\x89\x8C\x8B\x93\x94\x97\x96\x81\x90\x80");
  // The literal is split because "c" is a hexadecimal digit and would otherwise be read as part of
  // the escape.
  EXPECT_EQ("Flèche"_cp, "Fl\x8A" "che");
}

TEST(Cp437, FrenchTextRoundTrips) {
  const std::string text = "Erreur: Plus assez de mémoire disponible. àâäçèéêëîïôöùûüÿÉÇÄÖÜ «»°";
  EXPECT_EQ(FromCp437(ToCp437(text)), text);
}

// Passing for all 256 values, zero included, means that no two bytes share a character.
TEST(Cp437, EveryByteRoundTrips) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string one(1, static_cast<char>(byte));
    EXPECT_EQ(ToCp437(FromCp437(one)), one) << "byte " << byte;
  }
}

TEST(Cp437, ControlCharactersReachTheTerminalAsThemselves) {
  EXPECT_EQ(FromCp437("a\r\n\x07\x03"), "a\r\n\x07\x03");
  // Other low bytes are the code page's symbols, never terminal controls.
  EXPECT_EQ(FromCp437("\x10\x11\x1E\x1F\x1B"), "►◄▲▼←");
  EXPECT_EQ(FromCp437("\x7F\xDC\xFF"), "⌂▄\u00A0");
}

TEST(Cp437, UnknownAndMalformedInputBecomesQuestionMarks) {
  EXPECT_EQ(ToCp437("€"), "?");
  EXPECT_EQ(ToCp437("a\xFF" "b"), "a?b");
  EXPECT_EQ(ToCp437("\xC3"), "?");          // cut sequence
  EXPECT_EQ(ToCp437("\xC0\xAF"), "??");     // overlong form
  EXPECT_EQ(ToCp437("\xED\xA0\x80"), "???");  // surrogate
  EXPECT_EQ(ToCp437("😀"), "?");
  EXPECT_EQ(ToCp437(""), "");
}

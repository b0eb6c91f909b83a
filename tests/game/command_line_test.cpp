#include "game/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scoped_env.h"

namespace {

struct Answer {
  int code;
  std::string out, err;
};

Answer Ask(std::vector<const char*> arguments, const char* lang = "fr_FR.UTF-8") {
  ScopedEnv lc_all("LC_ALL", nullptr), lc_messages("LC_MESSAGES", nullptr), lang_env("LANG", lang);
  arguments.insert(arguments.begin(), "qzlaby");
  std::string out, err;
  const int code = RunCommandLine(static_cast<int>(arguments.size()), arguments.data(), out, err);
  return {code, out, err};
}

}  // namespace

TEST(CommandLineTest, NoArgumentsPlays) {
  const Answer a = Ask({});
  EXPECT_EQ(a.code, kPlay);
  EXPECT_EQ(a.out, "");
  EXPECT_EQ(a.err, "");
}

TEST(CommandLineTest, VersionIsOneLineWithTheProjectVersion) {
  const Answer a = Ask({"--version"});
  EXPECT_EQ(a.code, 0);
  EXPECT_EQ(a.out, "qzlaby (Labyrinthe) " QZLABY_TEST_VERSION "\n");
  EXPECT_EQ(a.err, "");
}

TEST(CommandLineTest, HelpFollowsTheMessagesLocale) {
  const Answer french = Ask({"--help"}, "fr_CA.UTF-8");
  EXPECT_EQ(french.code, 0);
  EXPECT_EQ(french.out.rfind("Utilisation : qzlaby [--help | --version]\n", 0), 0u) << french.out;
  EXPECT_NE(french.out.find("--version  affiche le nom et la version"), std::string::npos);
  const Answer english = Ask({"--help"}, "en_GB.UTF-8");
  EXPECT_EQ(english.code, 0);
  EXPECT_EQ(english.out.rfind("Usage: qzlaby [--help | --version]\n", 0), 0u) << english.out;
  EXPECT_EQ(english.err, "");
}

TEST(CommandLineTest, HelpWinsOverVersion) {
  EXPECT_EQ(Ask({"--version", "--help"}).out.rfind("Utilisation", 0), 0u);
}

TEST(CommandLineTest, UnknownArgumentsEndWithCodeTwoOnStandardError) {
  const struct {
    std::vector<const char*> arguments;
    const char* lang;
    const char* err;
  } cases[] = {
      {{"--vresion"}, "fr_FR.UTF-8",
       "qzlaby : option inconnue « --vresion »\nEssayez « qzlaby --help » pour en savoir plus.\n"},
      {{"-h"}, "C.UTF-8", "qzlaby: unknown option '-h'\nTry 'qzlaby --help' for more information.\n"},
      {{"maze.txt"}, "fr", "qzlaby : argument inattendu « maze.txt »\nEssayez « qzlaby --help » pour en savoir plus.\n"},
      {{"-"}, "en_US", "qzlaby: unexpected argument '-'\nTry 'qzlaby --help' for more information.\n"},
      // An unknown argument wins over a good one, wherever it stands.
      {{"--help", "--x"}, "C", "qzlaby: unknown option '--x'\nTry 'qzlaby --help' for more information.\n"},
      // Control characters never reach the terminal as they are.
      {{"-\x1B]0;pwned\x07"}, "C", "qzlaby: unknown option '-\\x1B]0;pwned\\x07'\nTry 'qzlaby --help' for more information.\n"},
  };
  for (const auto& c : cases) {
    const Answer a = Ask(c.arguments, c.lang);
    EXPECT_EQ(a.code, 2) << c.err;
    EXPECT_EQ(a.out, "") << c.err;
    EXPECT_EQ(a.err, c.err);
  }
}

TEST(CommandLineTest, ArgumentsAreShownEscaped) {
  const struct {
    std::string argument, shown;
  } cases[] = {
      {"plain-text", "plain-text"},
      {"été «ok»", "été «ok»"},                       // UTF-8 as it stands
      {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
      {"\x1B[2J\x07", "\\x1B[2J\\x07"},                 // a terminal's escape and bell
      {std::string("nul\0x", 5), "nul\\x00x"},
      {"del\x7F", "del\\x7F"},
      {"back\\slash", "back\\\\slash"},              // so that escapes are never ambiguous
      {"\xFF\xFE", "\\xFF\\xFE"},                      // not UTF-8
      {"\xC3", "\\xC3"},                                // a sequence cut short
      {"\xC0\xAF", "\\xC0\\xAF"},                      // overlong "/"
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},              // a surrogate
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},      // past U+10FFFF
      {"\xC2\x9B" "31m", "\\u009B31m"},                 // C1 control sequence introducer
      {"abc\xE2\x80\xAE" "fdp.exe", "abc\\u202Efdp.exe"},  // right-to-left override
      {"\xEF\xBB\xBFx", "\\uFEFFx"},
  };
  for (const auto& c : cases) {
    bool cut = true;
    EXPECT_EQ(ShownArgument(c.argument, &cut), c.shown);
    EXPECT_FALSE(cut) << c.shown;
  }
}

TEST(CommandLineTest, LongArgumentsAreCutAtSixtyColumnsWithAMark) {
  bool cut = false;
  const std::string sixty(60, 'a');
  EXPECT_EQ(ShownArgument(sixty, &cut), sixty);
  EXPECT_FALSE(cut);
  EXPECT_EQ(ShownArgument(sixty + "b", &cut), sixty + "...");
  EXPECT_TRUE(cut);
  // Columns, not bytes: sixty accented letters fit; an escape is never split.
  std::string accents;
  for (int i = 0; i < 60; ++i) accents += "é";
  EXPECT_EQ(ShownArgument(accents, &cut), accents);
  EXPECT_FALSE(cut);
  EXPECT_EQ(ShownArgument(std::string(58, 'a') + "\x01", &cut), std::string(58, 'a') + "...");
  EXPECT_TRUE(cut);

  // The message keeps its two lines and tells the size of what it cut.
  const std::string huge(100000, 'z');
  const Answer french = Ask({huge.c_str()});
  EXPECT_EQ(french.code, 2);
  EXPECT_EQ(french.err, "qzlaby : argument inattendu « " + std::string(60, 'z') +
                            "... » (100000 octets)\nEssayez « qzlaby --help » pour en savoir plus.\n");
  const std::string option = "--" + std::string(99998, '\x1B');
  const Answer english = Ask({option.c_str()}, "C");
  EXPECT_EQ(english.err, "qzlaby: unknown option '--" + [] {
    std::string escapes;
    for (int i = 0; i < 14; ++i) escapes += "\\x1B";
    return escapes;
  }() + "...' (100000 bytes)\nTry 'qzlaby --help' for more information.\n");
}

TEST(CommandLineTest, FrenchLocaleTakesTheFirstSetVariable) {
  const struct {
    const char *lc_all, *lc_messages, *lang;
    bool french;
  } cases[] = {
      {"", "", "fr_FR.UTF-8", true},
      {"", "", "fr", true},
      {"", "", "fr@euro", true},
      {"", "", "fr_BE.ISO-8859-1", true},
      {"", "", "", false},
      {"", "", "C.UTF-8", false},
      {"", "", "fry_NL", false},  // Frisian
      {"", "", "en_US.UTF-8", false},
      {"", "en_US.UTF-8", "fr_FR.UTF-8", false},
      {"", "fr_FR.UTF-8", "en_US.UTF-8", true},
      {"C", "fr_FR.UTF-8", "fr_FR.UTF-8", false},
      {"fr_CH.UTF-8", "en_US.UTF-8", "", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FrenchLocale(c.lc_all, c.lc_messages, c.lang), c.french)
        << c.lc_all << " / " << c.lc_messages << " / " << c.lang;
}

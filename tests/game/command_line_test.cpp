/*
 * Runs the command line's entry point in-process and compares its exit code, its two output texts
 * and the maze it hands to the game. Most tests go through Ask, which sets the locale variables,
 * puts a program name before the arguments and returns what RunCommandLine gave back.
 * ShownArgument and FrenchLocale are also called directly, since their edge cases are easier to
 * pin without a whole message around them. The larger tests are tables of cases, where a new rule
 * usually means a new row. Expected texts are compared byte for byte, so any change of wording or
 * spacing in the messages has to be made here too.
 */
#include "game/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scoped_env.h"

namespace {

// What one run produced: the exit code or kPlay, then the texts meant for standard output and
// standard error.
struct Answer {
  int code;
  std::string out, err;
};

// Takes the arguments by value because it inserts one of its own. The defaults give a French run
// from a shell with no place to store a maze.
Answer Ask(std::vector<const char*> arguments, const char* lang = "fr_FR.UTF-8", StartMaze* start = nullptr,
           bool from_page = false) {
  // These objects must stay alive across the RunCommandLine call below. The two variables that
  // outrank LANG get a null value, so that lang decides the language whatever the machine's own
  // locale is.
  ScopedEnv lc_all("LC_ALL", nullptr), lc_messages("LC_MESSAGES", nullptr), lang_env("LANG", lang);
  // Slot 0 holds the program name, as in main's argv. It has to go in before size() is taken, so
  // that the count includes it: Ask({"--help"}) passes 2.
  arguments.insert(arguments.begin(), "qzlaby");
  std::string out, err;
  const int code = RunCommandLine(static_cast<int>(arguments.size()), arguments.data(), out, err, start, from_page);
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
  // The version macro must be a string literal supplied by the build, because it is joined to its
  // neighbours at compile time.
  EXPECT_EQ(a.out, "qzlaby (Labyrinthe) " QZLABY_TEST_VERSION "\n");
  EXPECT_EQ(a.err, "");
}

TEST(CommandLineTest, HelpFollowsTheMessagesLocale) {
  const Answer french = Ask({"--help"}, "fr_CA.UTF-8");
  EXPECT_EQ(french.code, 0);
  // Searching backwards from position 0 can match nowhere but at the start, so a result of 0 means
  // that the text begins with this line. The rest of the help stays free to change.
  EXPECT_EQ(french.out.rfind("Utilisation : qzlaby [--help | --version | --maze LABYRINTHE]\n", 0), 0u) << french.out;
  EXPECT_NE(french.out.find("--version  affiche le nom et la version"), std::string::npos);
  const Answer english = Ask({"--help"}, "en_GB.UTF-8");
  EXPECT_EQ(english.code, 0);
  EXPECT_EQ(english.out.rfind("Usage: qzlaby [--help | --version | --maze MAZE]\n", 0), 0u) << english.out;
  EXPECT_EQ(english.err, "");
  // The maze option in both forms, and the page's address.
  for (const Answer& a : {french, english}) {
    EXPECT_NE(a.out.find("--maze 40x36-48213\n"), std::string::npos) << a.out;
    EXPECT_NE(a.out.find("  --maze today\n"), std::string::npos) << a.out;
    EXPECT_NE(a.out.find(" index.html?maze=40x36-48213 "), std::string::npos) << a.out;
  }
}

TEST(CommandLineTest, HelpWinsOverVersion) {
  // The default locale is French, hence the French first word. With --version standing first, the
  // row shows that order does not decide.
  EXPECT_EQ(Ask({"--version", "--help"}).out.rfind("Utilisation", 0), 0u);
}

TEST(CommandLineTest, UnknownArgumentsEndWithCodeTwoOnStandardError) {
  // Each row carries its own locale, so the two languages and their different quotes are covered
  // along with the split between options and plain words. A lone "-" counts as a plain argument,
  // while "-h" is an option.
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
  // The arguments are std::string so that one can hold a zero byte: the length 5 keeps the x
  // behind it. Some literals are split in two because a hex escape swallows every hex digit after
  // it; "\x9B31m" in one piece would not mean byte 9B followed by "31m".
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
    // Starts as true so that the check below proves the call writes false, and does not merely
    // leave the flag alone.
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
  // The mark comes on top of the sixty columns: 61 letters become 60 and three dots.
  EXPECT_EQ(ShownArgument(sixty + "b", &cut), sixty + "...");
  EXPECT_TRUE(cut);
  // Columns, not bytes: sixty accented letters fit; an escape is never split.
  std::string accents;
  // Each é takes two bytes in UTF-8, so this is 120 bytes in 60 columns.
  for (int i = 0; i < 60; ++i) accents += "é";
  EXPECT_EQ(ShownArgument(accents, &cut), accents);
  EXPECT_FALSE(cut);
  // The control byte would be shown as \x01, four columns, making 62. It is dropped whole, which
  // leaves 58 columns before the mark instead of filling up to sixty.
  EXPECT_EQ(ShownArgument(std::string(58, 'a') + "\x01", &cut), std::string(58, 'a') + "...");
  EXPECT_TRUE(cut);

  // The message keeps its two lines and tells the size of what it cut.
  const std::string huge(100000, 'z');
  const Answer french = Ask({huge.c_str()});
  EXPECT_EQ(french.code, 2);
  EXPECT_EQ(french.err, "qzlaby : argument inattendu « " + std::string(60, 'z') +
                            "... » (100000 octets)\nEssayez « qzlaby --help » pour en savoir plus.\n");
  // Two dashes and 99998 escape bytes make 100000, the size the message reports. It counts the
  // bytes given, not the columns shown.
  const std::string option = "--" + std::string(99998, '\x1B');
  const Answer english = Ask({option.c_str()}, "C");
  EXPECT_EQ(english.err, "qzlaby: unknown option '--" + [] {
    std::string escapes;
    // Fourteen escapes of four columns and the two dashes make 58; a fifteenth would reach 62 and
    // is left out.
    for (int i = 0; i < 14; ++i) escapes += "\\x1B";
    return escapes;
  }() + "...' (100000 bytes)\nTry 'qzlaby --help' for more information.\n");
}

TEST(CommandLineTest, FrenchLocaleTakesTheFirstSetVariable) {
  // An empty string counts as not set, so the search moves on to the next variable. The first one
  // with a value decides even when it is not French: "C" in the first column beats French in both
  // others. The language is compared as a whole word, which is why "fry_NL" fails although it
  // begins with fr.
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

// A maze named by its size and number, or the maze of the day: the game is to
// start with it. Without --maze, a new maze as always; the last --maze counts.
TEST(CommandLineTest, MazeValuesNameTheFirstMaze) {
  // The rows include both ends of each range, 10x8-0 and 100x90-65535. Leading zeros are plain
  // decimal: 040x036 is 40 by 36, where an octal reading would give 32 by 30. The maze of the day
  // has the size 40 by 36 and leaves the number at 0.
  const struct {
    std::vector<const char*> arguments;
    StartMaze start;
  } cases[] = {
      {{}, {}},
      {{"--maze", "40x36-48213"}, {StartMaze::kNumbered, 40, 36, 48213}},
      {{"--maze=20x18-7"}, {StartMaze::kNumbered, 20, 18, 7}},
      {{"--maze", "10X8-0"}, {StartMaze::kNumbered, 10, 8, 0}},
      {{"--maze", "100x90-65535"}, {StartMaze::kNumbered, 100, 90, 65535}},
      {{"--maze", "040x036-00007"}, {StartMaze::kNumbered, 40, 36, 7}},
      {{"--maze", "today"}, {StartMaze::kToday, 40, 36, 0}},
      {{"--maze", "today", "--maze", "10x8-1"}, {StartMaze::kNumbered, 10, 8, 1}},
  };
  for (const auto& c : cases) {
    for (const bool from_page : {false, true}) {
      // Filled with a maze that no row expects, so the row without arguments passes only if the
      // call resets it to the default.
      StartMaze start{StartMaze::kNumbered, 1, 2, 3};
      const Answer a = Ask(c.arguments, "C", &start, from_page);
      EXPECT_EQ(a.code, kPlay);
      EXPECT_EQ(a.out, "");
      EXPECT_EQ(a.err, "");
      EXPECT_EQ(start, c.start);
    }
  }
  // --help and --version still answer first.
  StartMaze start;
  // A well-formed maze gives way to --version, but a malformed one ends with code 2 even when
  // --help follows.
  EXPECT_EQ(Ask({"--maze", "20x18-7", "--version"}, "C", &start).code, 0);
  EXPECT_EQ(Ask({"--maze", "bad", "--help"}, "C", &start).code, 2);
}

// A bad value says in French what is wrong, whatever the locale: from a shell
// exit code 2 with the way to --help; from the page the line alone, and the
// game starts with a new maze.
TEST(CommandLineTest, ABadMazeValueIsToldInFrench) {
  const std::string kTry = "Essayez « qzlaby --help » pour en savoir plus.\n";
  // Begins with a space because it is appended straight after the closing quote.
  const std::string kForm = " mal formé : LARGEURxHAUTEUR-NUMÉRO attendu (40x36-48213), ou today";
  // Digits that are merely out of range get the range message, however many there are; a wrong
  // shape gets the form message. 4294967296 is 2 to the power 32 and would wrap to the valid
  // number 0 in 32-bit arithmetic, so the parser must notice overflow. The multiplication sign,
  // spaces, signs and a capital T all count as a wrong shape.
  const struct {
    std::vector<const char*> arguments;
    std::string line;
  } cases[] = {
      {{"--maze", "9x36-1"}, "labyrinthe « 9x36-1 » : la largeur doit être comprise entre 10 et 100"},
      {{"--maze", "101x36-1"}, "labyrinthe « 101x36-1 » : la largeur doit être comprise entre 10 et 100"},
      {{"--maze", "99999999999x36-1"},
       "labyrinthe « 99999999999x36-1 » : la largeur doit être comprise entre 10 et 100"},
      {{"--maze", "40x7-1"}, "labyrinthe « 40x7-1 » : la hauteur doit être comprise entre 8 et 90"},
      {{"--maze=40x91-1"}, "labyrinthe « 40x91-1 » : la hauteur doit être comprise entre 8 et 90"},
      {{"--maze", "40x36-65536"}, "labyrinthe « 40x36-65536 » : le numéro doit être compris entre 0 et 65535"},
      {{"--maze", "40x36-4294967296"},
       "labyrinthe « 40x36-4294967296 » : le numéro doit être compris entre 0 et 65535"},
      {{"--maze", "40x36-99999999999999999999999"},
       "labyrinthe « 40x36-99999999999999999999999 » : le numéro doit être compris entre 0 et 65535"},
      {{"--maze", "40x36"}, "labyrinthe « 40x36 »" + kForm},
      {{"--maze", "40x36-"}, "labyrinthe « 40x36- »" + kForm},
      {{"--maze", "40x36-1-2"}, "labyrinthe « 40x36-1-2 »" + kForm},
      {{"--maze", "40 x 36-1"}, "labyrinthe « 40 x 36-1 »" + kForm},
      {{"--maze", "-40x36-1"}, "labyrinthe « -40x36-1 »" + kForm},
      {{"--maze", "40x+36-1"}, "labyrinthe « 40x+36-1 »" + kForm},
      {{"--maze", "40×36-1"}, "labyrinthe « 40×36-1 »" + kForm},
      {{"--maze", "Today"}, "labyrinthe « Today »" + kForm},
      {{"--maze", ""}, "labyrinthe «  »" + kForm},
      {{"--maze="}, "labyrinthe «  »" + kForm},
      {{"--maze", "40x36-1\x1B[2J"}, "labyrinthe « 40x36-1\\x1B[2J »" + kForm},
      {{"--maze"}, "l'option --maze demande un labyrinthe : --maze 40x36-48213 ou --maze today"},
      // A good maze before does not save a bad one after.
      {{"--maze", "20x18-7", "--maze", "x"}, "labyrinthe « x »" + kForm},
  };
  for (const auto& c : cases) {
    // The expected line is the same for both locales, unlike the unknown arguments above, whose
    // message follows the language.
    for (const char* lang : {"fr_FR.UTF-8", "C"}) {
      StartMaze start;
      const Answer shell = Ask(c.arguments, lang, &start);
      EXPECT_EQ(shell.code, 2) << c.line;
      EXPECT_EQ(shell.out, "");
      EXPECT_EQ(shell.err, "qzlaby : " + c.line + "\n" + kTry);
      // Set to a real maze again, so that the last check shows the failed page run clearing it to
      // the default.
      start = StartMaze{StartMaze::kNumbered, 1, 2, 3};
      const Answer page = Ask(c.arguments, lang, &start, true);
      EXPECT_EQ(page.code, kPlay) << c.line;
      EXPECT_EQ(page.err, "qzlaby : " + c.line + "\n");
      EXPECT_EQ(start, StartMaze{});
    }
  }
}

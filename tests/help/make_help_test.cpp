// The help compiler as the build runs it: exact bytes, errors that name the source
// line, and the game's own help file read back through the reader.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <optional>
#include <string>
#include <vector>

#include "help/reader/help_file.h"
#include "help/reader/help_topic.h"
#include "help_fixture.h"
#include "platform/graphics/cp437.h"
#include "platform/pc/dos.h"
#include "storage/file_storage.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Checks the help compiler from both ends: small sources are compiled in a scratch folder and
// compared byte for byte or by error message, and the game's finished help file is loaded and its
// pages and links are checked against each other. MakeHelp runs the tool and keeps its message in
// Error; MakeHelpError repeats that over a table of bad sources. GameHelpFile opens the built
// file, and its tests load topics by context number, setting a width before asking for lines or
// reference places. kGameContexts is the list of pages those tests measure the file against.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class MakeHelp : public HelpTest {
 protected:
  void SetUp() override {
    HelpTest::SetUp();
    scratch_.emplace("labyrinthe-make-help");
    // When this fails the test body is skipped, so the tool never runs on paths without a folder.
    ASSERT_FALSE(scratch_->path().empty());
    dir_ = scratch_->path();
  }
  void TearDown() override { scratch_.reset(); }

  // Runs the tool on this source; answers its exit code, with its message in Error.
  int Compile(const std::string& source, const std::string& width = "") {
    // The stream closes at the end of the statement, so the tool finds the source complete. An
    // empty width adds only blanks to the command, and the tool then sees two arguments and uses
    // its own width, 64 in the error cases below.
    std::ofstream(dir_ / "aide.txt", std::ios::binary) << source;
    const std::string command = std::string(BUILD_DIR "/make_help ") + (dir_ / "aide.txt").string() + " " +
                                (dir_ / "aide.HLP").string() + " " + width + " 2> " +
                                (dir_ / "errors").string();
    const int status = std::system(command.c_str());
    Error = ReadAll(dir_ / "errors");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  Bytes Output() const {
    const std::string text = ReadAll(dir_ / "aide.HLP");
    return Bytes(text.begin(), text.end());
  }
  // Looks for the temporary name too, where an interrupted compile would leave its bytes.
  bool OutputExists() const { return fs::exists(dir_ / "aide.HLP") || fs::exists(dir_ / "aide.HLP.tmp"); }
  // The folder is private, so the error tests get the path they expect in the message from here.
  std::string SourcePath() const { return (dir_ / "aide.txt").string(); }

  std::string Error;

 private:
  std::optional<ScratchFolder> scratch_;
  fs::path dir_;
};

// Reference offsets count bytes from 1 across the paragraphs. "lien" follows 7 bytes of heading
// and the 10 of "Deux mots ", so it starts at 18. The third paragraph starts after 27 bytes, and
// "b" comes after its "\r" and "a", so it starts at 30; as a mark without a target it gets -1.
TEST_F(MakeHelp, ASmallSourceCompilesToTheExactBytes) {
  // Covers what the source format changes on the way: the "#" line vanishes, two lines of running
  // text join with a blank, "{{" becomes one brace, and the blank line before the "|" line turns
  // into its leading "\r". The blank lines that end a topic add nothing.
  const std::string source =
      "# a comment\n"
      "@1 un\n"
      "%Titre\n"
      "Deux mots {lien|2}\n"
      "ici.\n"
      "\n"
      "|a{b}é\n"
      "\n"
      "@2\n"
      "x {{y}\n"
      "\n";
  ASSERT_EQ(Compile(source), 0) << Error;
  // Bytes before the second paragraph: 7; before the third: 27.
  const Bytes expected = BuildHelpFile(
      {{},
       {{{false, "%Titre\r"}, {true, "Deux mots lien ici.\r"}, {false, "\rab" + "é"_cp + "\r"}},
        {{2, 18, 4}, {-1, 30, 1}}},
       {{{true, "x {y}\r"}}, {}}});
  EXPECT_EQ(Output(), expected);
}

// In running text the blanks of a link become byte FF, which wrapping does not take for a blank,
// so the link stays on one line. A "|" line is not wrapped, and its link keeps plain blanks. Code
// that reads link text back has to turn FF into a blank again.
TEST_F(MakeHelp, BlanksInsideALinkOfRunningTextDoNotBreakTheLine) {
  ASSERT_EQ(Compile("@0\nvoir {l'aide générale|0}\n|{deux mots|0}\n"), 0) << Error;
  const Bytes bytes = Output();
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find("l'aide\xFFg\x82n\x82rale"), std::string::npos);
  EXPECT_NE(text.find("deux mots"), std::string::npos);
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores. An empty width leaves the tool its default.
struct ErrorCase {
  const char* name;
  std::string source;
  std::string width;
  int line;
  std::string message;
};

class MakeHelpError : public MakeHelp, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(MakeHelpError, NamesTheFileAndLineAndLeavesNoOutput) {
  const ErrorCase& c = GetParam();
  EXPECT_EQ(Compile(c.source, c.width), 1);
  // Compares the whole of standard error, so a second message or a warning would fail the case as
  // well.
  EXPECT_EQ(Error, "make_help: " + SourcePath() + ":" + std::to_string(c.line) + ": " + c.message + "\n");
  EXPECT_FALSE(OutputExists());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MakeHelpError,
    ::testing::Values(
        ErrorCase{"CharacterOutsideTheCodePage", "@1\nok\nle prix en \xE2\x82\xAC\n", "", 3,
                  "character U+20AC has no code page 437 form"},
        ErrorCase{"ControlCharacter", "@1\na\tb\n", "", 2, "control character 09 in the text"},
        ErrorCase{"InvalidUtf8", "@1\n\xC3\n", "", 2, "invalid UTF-8"},
        ErrorCase{"LinkToAMissingContext", "@1\nvoir {ailleurs|5}\n", "", 2,
                  "link to context 5, which has no topic"},
        ErrorCase{"LinkTargetNotANumber", "@1\nvoir {ici|deux}\n", "", 2,
                  "link target \"deux\" is not a context number"},
        ErrorCase{"LinkNotClosed", "@1\n\nvoir {ici|1\n", "", 3, "link without its closing \"}\""},
        ErrorCase{"LinkCutAcrossLines", "@1\n|aaaa\n|{bb\n", "", 3, "link without its closing \"}\""},
        ErrorCase{"LinkWiderThanTheWidth", "@1\naaa {bb cc dd ee|1}\n", "10", 2,
                  "a word wider than 10 columns"},
        ErrorCase{"UnwrappedLineTooWide", "@1\n|" + std::string(65, 'x') + "\n", "", 2,
                  "a line wider than 64 columns"},
        ErrorCase{"HeadingTooWide", "@1\n\n%" + std::string(65, 'x') + "\n", "", 3,
                  "a line wider than 64 columns"},
        ErrorCase{"WordTooWide", "@1\nun\npeu\nde " + std::string(70, 'x') + " deux\n", "", 4,
                  "a word wider than 64 columns"},
        ErrorCase{"PercentStartingAWrappedLine", "@1\naaaa %bbb\n", "5", 2,
                  "running text would show a line starting with \"%\" as a heading"},
        ErrorCase{"DuplicateContext", "@1\na\n@1\nb\n", "", 3, "context 1 has a topic already (line 1)"},
        ErrorCase{"ContextOutOfRange", "@40000\na\n", "", 1, "\"@\" without a context number from 0 to 32767"},
        ErrorCase{"TextBeforeTheFirstTopic", "\nbonjour\n@1\n", "", 2, "text before the first \"@\""},
        ErrorCase{"NoTopic", "# rien\n", "", 1, "no topic"}),
    [](const auto& info) { return std::string(info.param.name); });

// The game's help file, as the build placed it beside the executable.
class GameHelpFile : public HelpTest {
 protected:
  void SetUp() override {
    HelpTest::SetUp();
    file_ = std::make_unique<HelpFile>(new FileStorage(BUILD_DIR "/qzlaby.HLP", dosOpenRead, 0));
  }
  HelpFile& File() { return *file_; }

 private:
  std::unique_ptr<HelpFile> file_;
};

// A page added to or dropped from the help source has to be changed here, and in the list of
// contexts without a page below.
const std::vector<int> kGameContexts = {1, 2, 3, 4, 7, 9, 10, 11, 12, 13, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};

TEST_F(GameHelpFile, EveryContextOfTheGameHasItsPage) {
  // Stops at once if the file could not be opened, as the page checks would then only repeat that
  // failure.
  ASSERT_EQ(File().Medium->Status, errNone);
  EXPECT_FALSE(File().NewFile);
  for (int context : kGameContexts) {
    std::unique_ptr<HelpTopic> topic(LoadTopic(File(), context));
    // The width comes first because it decides where running text breaks, and so what the lines
    // are.
    SetWidth(*topic, 64);
    const std::vector<std::string> lines = Lines(*topic);
    // Must stop the test on failure, since the next checks index the first two lines.
    ASSERT_GE(lines.size(), 3u) << context;
    EXPECT_EQ(lines[0][0], '%') << context;  // every page opens on its heading
    // Loading a context without a topic still gives a topic, with this text on its second line, so
    // a missing page is told by its text and not by a null pointer.
    EXPECT_NE(lines[1], "Désolé. Aucune aide disponible dans ce contexte."_cp) << context;
  }
  // Contexts the game never asks for have no page.
  for (int context : {0, 5, 6, 8, 14, 15, 27}) {
    std::unique_ptr<HelpTopic> topic(LoadTopic(File(), context));
    SetWidth(*topic, 64);
    EXPECT_EQ(GetLine(*topic, 2), "Désolé. Aucune aide disponible dans ce contexte."_cp) << context;
  }
}

TEST_F(GameHelpFile, EveryLinkLiesOnOneLineAndLeadsToAPage) {
  const std::set<int> contexts(kGameContexts.begin(), kGameContexts.end());
  for (int context : kGameContexts) {
    std::unique_ptr<HelpTopic> topic(LoadTopic(File(), context));
    SetWidth(*topic, 64);
    for (int32_t n = 1; n <= LineCount(*topic); ++n) {
      std::string line = GetLine(*topic, n);
      while (!line.empty() && line.back() == ' ') line.pop_back();
      // The percent sign only marks a heading and is not shown, so it does not count towards the
      // 64 columns; neither do trailing blanks.
      if (!line.empty() && line[0] == '%') line.erase(0, 1);
      EXPECT_LE(line.size(), 64u) << context << ": " << FromCp437(line);
    }
    for (uint16_t i = 1; i <= topic->RefCount; ++i) {
      // Lines count from 1 and columns from 0, so the column can be used directly as an index into
      // the line.
      const RefPlace place = RefPosition(*topic, i);
      const std::string line = GetLine(*topic, place.Line);
      EXPECT_GE(place.Line, 1) << context << " #" << i;
      EXPECT_GE(place.Column, 0) << context << " #" << i;
      // The reference must end within the line it starts on; one broken by wrapping would reach
      // past the line's end.
      EXPECT_LE(size_t(place.Column) + place.Length, line.size()) << context << " #" << i;
      // Only -1, a mark, may lack a page. The compiler accepts other negative targets such as -7,
      // but in the game's file they fail here.
      if (place.Target != -1) {
        EXPECT_EQ(contexts.count(place.Target), 1u) << context << " #" << i;
      }
    }
  }
}

// Each index entry reads as the heading of the page it leads to.
TEST_F(GameHelpFile, TheIndexNamesEachPageByItsHeading) {
  // Context 3 is the index page.
  std::unique_ptr<HelpTopic> index(LoadTopic(File(), 3));
  SetWidth(*index, 64);
  int entries = 0;
  for (uint16_t i = 1; i <= index->RefCount; ++i) {
    const RefPlace place = RefPosition(*index, i);
    if (place.Target < 0) continue;
    std::string entry = GetLine(*index, place.Line).substr(size_t(place.Column), place.Length);
    for (char& c : entry)
      if (c == char(0xFF)) c = ' ';  // the no-break spaces of a link in running text
    std::unique_ptr<HelpTopic> page(LoadTopic(File(), place.Target));
    SetWidth(*page, 64);
    // The heading line still carries its percent sign, so the entry gets one too: "Le labyrinthe"
    // is compared with "%Le labyrinthe", the first line of page 2.
    EXPECT_EQ(FromCp437("%" + entry), FromCp437(GetLine(*page, 1))) << place.Target;
    ++entries;
  }
  // 21 contexts less the index itself give 20 entries. As the last test finds the same 20 pages
  // linked, no page is listed twice.
  EXPECT_EQ(entries, int(kGameContexts.size()) - 1);
}

// The general page names every key of the game and every gamepad button, each
// shown in the mark colour.
TEST_F(GameHelpFile, TheGeneralPageMarksEveryKeyAndGamepadButton) {
  std::unique_ptr<HelpTopic> page(LoadTopic(File(), 2));
  SetWidth(*page, 64);
  // A set, as a key may be marked in several places on the page.
  std::set<std::string> marked;
  for (uint16_t i = 1; i <= page->RefCount; ++i) {
    const RefPlace place = RefPosition(*page, i);
    if (place.Target != -1) continue;
    std::string span = GetLine(*page, place.Line).substr(size_t(place.Column), place.Length);
    for (char& c : span)
      if (c == char(0xFF)) c = ' ';
    // Kept as UTF-8, the form of the names below, or "Entrée" would not match its code page 437
    // bytes.
    marked.insert(FromCp437(span));
  }
  // Checks one way only: further marks on the page do not fail the test, but a key missing here
  // goes unnoticed.
  for (const char* key : {"F1", "F10", "Alt", "Alt+X", "Tab", "Maj+Tab", "Entrée", "Échap", "Alt+Entrée",
                          "Ctrl+F5", "Retour arrière", "Alt+O", "Ctrl+T", "F2", "Ctrl+Z", "Ctrl+L", "Croix", "stick gauche", "A", "B",
                          "X", "Y", "Start", "Back", "Select"})
    EXPECT_EQ(marked.count(key), 1u) << key;
}

TEST_F(GameHelpFile, TheIndexLinksEveryOtherPage) {
  std::unique_ptr<HelpTopic> topic(LoadTopic(File(), 3));
  SetWidth(*topic, 64);
  std::set<int> linked;
  for (uint16_t i = 1; i <= topic->RefCount; ++i)
    if (topic->Ref(i).Target >= 0) linked.insert(topic->Ref(i).Target);
  std::set<int> others(kGameContexts.begin(), kGameContexts.end());
  others.erase(3);
  // Equality works both ways: it fails for a page the index leaves out, for a link to a context
  // not in the list, and for a link from the index to itself.
  EXPECT_EQ(linked, others);
}

}  // namespace

// The help compiler given odd sources and arguments: each gives either a help
// file or one error line naming the source and line, leaving no output, and
// never hangs or crashes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "help/reader/help_file.h"
#include "help_exercise.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs the built make_help through the shell on sources and arguments at or past the edge of what
// it accepts, and judges it from outside by its exit code, its standard error and the files it
// leaves. Compile writes a source into the scratch folder and hands over to Run, which starts the
// tool and stores its message in Error for the test to compare. The source cases go on to the
// reader, so what compiled must also load. Exit codes other than 0 and 1 match no expectation,
// which is how a crash or a hang shows up as a failure.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class MakeHelpHostile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder has to exist before any path is built, as Source, Output and the error file hang
    // off dir_. A failed assertion here makes the framework skip the test body, so the tool is not
    // run against an empty path.
    scratch_.emplace("make-help-hostile");
    ASSERT_FALSE(scratch_->path().empty());
    dir_ = scratch_->path();
  }
  void TearDown() override { scratch_.reset(); }
  // Runs the tool with these arguments (already quoted); its exit code, the
  // message in Error. A tool that hangs is stopped after a minute.
  int Run(const std::string& arguments) {
    // The shell splits this line, so the paths must hold no blanks or shell characters. "timeout"
    // answers 124 when it has to stop the tool, and "2>" empties the error file first, so no
    // message from an earlier run is left in it.
    const std::string command = "timeout 60 " BUILD_DIR "/make_help " + arguments + " 2> " + (dir_ / "errors").string();
    const int status = std::system(command.c_str());
    Error = ReadAll(dir_ / "errors");
    // A shell ended by a signal has no exit code and counts as -1, which no test expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  int Compile(const std::string& source) {
    // The stream is a temporary that closes at the end of this statement, so the source is wholly
    // on disk before the tool starts.
    std::ofstream(Source(), std::ios::binary) << source;
    return Run(Source() + " " + Output());
  }
  std::string Source() const { return (dir_ / "aide.txt").string(); }
  std::string Output() const { return (dir_ / "aide.HLP").string(); }
  // The tool writes under the name with ".tmp" added, as its "cannot be written" message shows, so
  // a half-done output would be found there.
  bool OutputLeft() const { return fs::exists(Output()) || fs::exists(Output() + ".tmp"); }

  std::optional<ScratchFolder> scratch_;
  fs::path dir_;
  std::string Error;
};

struct SourceCase {
  const char* name;
  std::string source;
  int line;             // of the error; 0 with an empty message: compiles
  const char* message;  // "" when it compiles
};

TEST_F(MakeHelpHostile, OddSourcesCompileOrNameTheirLine) {
  const SourceCase cases[] = {
      {"empty file", "", 0, "no topic"},
      {"byte order mark", "\xEF\xBB\xBF@1\nx\n", 1, "text before the first \"@\""},
      {"Windows line ends", "@1\r\nune ligne\r\n", 0, ""},
      {"a zero byte", std::string("@1\na\0b\n", 7), 2, "control character 00 in the text"},
      {"a lone closing brace", "@1\nun } seul\n", 0, ""},
      {"a link inside a link", "@1\nvoir {a {b|1} c|1}\n", 2, "link without words"},
      {"a link without words", "@1\nvoir {|1}\n", 2, "link without words"},
      {"a link without target", "@1\nvoir {ici|}\n", 2, "link target \"\" is not a context number"},
      {"a target past 16 bits", "@1\n{x|99999999999999999999}\n", 2,
       "link target \"99999999999999999999\" is not a context number"},
      {"a mark never closed", "@1\n{marque\n", 2, "link without its closing \"}\""},
      {"an opening brace ending a heading", "@1\n%titre {\n", 2, "link without its closing \"}\""},
      {"a link in a heading", "@1\n%{titre|1}\n", 0, ""},
      {"a topic linking itself", "@1\n{moi|1}\n", 0, ""},
      {"\"@\" alone", "@\nx\n", 1, "\"@\" without a context number from 0 to 32767"},
      {"a negative context", "@-1\nx\n", 1, "\"@\" without a context number from 0 to 32767"},
      {"a context with a letter after it", "@1x\nx\n", 1, "\"@\" without a context number from 0 to 32767"},
      {"a context with a sign", "@+1\nx\n", 1, "\"@\" without a context number from 0 to 32767"},
      {"a blank before the context", "@ 1\nx\n", 1, "\"@\" without a context number from 0 to 32767"},
      {"a context past 16 bits", "@99999999999\nx\n", 1, "\"@\" without a context number from 0 to 32767"},
      {"a context and its title", "@1 Titre 2\nx\n", 0, ""},
      {"a target with a letter after it", "@1\n{x|1x}\n", 2, "link target \"1x\" is not a context number"},
      {"a target after a blank", "@1\n{x| 1}\n", 2, "link target \" 1\" is not a context number"},
      {"a target leading nowhere", "@1\n{x|-7}\n", 0, ""},
      {"overlong UTF-8", "@1\n\xC0\xAF\n", 2, "invalid UTF-8"},
      {"overlong three-byte UTF-8", "@1\n\xE0\x80\xAF\n", 2, "invalid UTF-8"},
      {"a UTF-8 surrogate", "@1\n\xED\xA0\x80\n", 2, "invalid UTF-8"},
      {"past U+10FFFF", "@1\n\xF4\x90\x80\x80\n", 2, "invalid UTF-8"},
      {"UTF-8 cut at the end", "@1\nab\xE2\x82", 2, "invalid UTF-8"},
      {"box drawing characters", "@1\n─│┌┐\n", 0, ""},
      {"a topic longer than 64 KB", "@1\n" + [] {
         std::string words = "mot";
         for (int i = 0; i < 20000; ++i) words += " mot";
         return words + "\n";
       }(), 1, "topic longer than 65535 bytes"},
  };
  for (const SourceCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ignored;
    // The cases share one output name, so the file of the case before must go, or a failing source
    // would seem to have left it.
    fs::remove(Output(), ignored);
    const bool compiles = *c.message == '\0';
    const std::string expected_error =
        compiles ? "" : "make_help: " + Source() + ":" + std::to_string(c.line) + ": " + c.message + "\n";
    EXPECT_EQ(Compile(c.source), compiles ? 0 : 1);
    EXPECT_EQ(Error, expected_error);
    // This holds for sources that compile as well: the temporary name must be gone after success
    // too.
    EXPECT_FALSE(fs::exists(Output() + ".tmp"));
    // What compiles is a help file the viewer reads without a fault; what does
    // not leaves nothing behind.
    const std::string file = ReadAll(Output());
    EXPECT_EQ(fs::exists(Output()), compiles);
    // A missing output reads as an empty string, which compares unequal to the signature, so the
    // one line covers both outcomes.
    EXPECT_EQ(file.compare(0, sizeof kHelpSignature, reinterpret_cast<const char*>(kHelpSignature), sizeof kHelpSignature) == 0,
              compiles);
    // After a failed compile this passes zero bytes, which the reader must also take without a
    // fault.
    EXPECT_EQ(ExerciseHelpFile(reinterpret_cast<const uint8_t*>(file.data()), file.size(), 64), "");
  }
}

// Topic i links to i % 3000 + 1: 2999 leads to 3000, and 3000 back to 1. Each link but the last
// points at a topic further down, so a target must be allowed to come later in the source.
TEST_F(MakeHelpHostile, ThreeThousandTopicsInARingCompile) {
  std::string source;
  for (int i = 1; i <= 3000; ++i)
    source.append("@").append(std::to_string(i)).append("\n{suivant|").append(std::to_string(i % 3000 + 1)).append("}\n");
  EXPECT_EQ(Compile(source), 0) << Error;
  EXPECT_TRUE(fs::exists(Output()));
}

TEST_F(MakeHelpHostile, OddArgumentsGiveAClearMessage) {
  // The source itself is good, so a failure can only come from the arguments.
  std::ofstream(Source()) << "@1\nx\n";
  struct Case {
    const char* name;
    std::string arguments;
    std::string message;
  } cases[] = {
      {"no arguments", "", "make_help: usage: make_help SOURCE OUTPUT [WIDTH]\n"},
      {"a missing source", (dir_ / "none.txt").string() + " " + Output(),
       "make_help: " + (dir_ / "none.txt").string() + ": cannot be read\n"},
      {"an output directory that is not there", Source() + " " + (dir_ / "no/aide.HLP").string(),
       "make_help: " + (dir_ / "no/aide.HLP").string() + ".tmp: cannot be written\n"},
      {"a width that is no number", Source() + " " + Output() + " abc",
       "make_help: WIDTH must lie between 1 and 255\n"},
      {"width 0", Source() + " " + Output() + " 0", "make_help: WIDTH must lie between 1 and 255\n"},
      {"width 256", Source() + " " + Output() + " 256", "make_help: WIDTH must lie between 1 and 255\n"},
      {"a huge width", Source() + " " + Output() + " 99999999999", "make_help: WIDTH must lie between 1 and 255\n"},
      {"a width with a letter after it", Source() + " " + Output() + " 12x",
       "make_help: WIDTH must lie between 1 and 255\n"},
      {"a directory for a source", dir_.string() + " " + Output(),
       "make_help: " + dir_.string() + ": is a directory, not a file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(c.arguments), 1);
    EXPECT_EQ(Error, c.message);
    // Nothing is removed between the cases, as none may create the output; one that did would fail
    // the cases after it too.
    EXPECT_FALSE(OutputLeft());
  }
}

}  // namespace

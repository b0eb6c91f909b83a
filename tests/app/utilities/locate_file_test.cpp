/*
 * Checks where LocateFile looks for a file name and in what order: the directory of the program
 * path, the current directory, then the PATH directories from left to right, with an empty string
 * when none has it. The fixture lays these out as folders under a scratch root and points the
 * program path, the working directory and PATH at them; teardown puts the old values back. Put
 * creates a file in one of the folders and returns the path a search should give.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/utilities/locate_file.h"
#include "platform/pc/dos.h"
#include "support/headless_fixture.h"
#include "support/long_path.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

// A program directory, a current directory and two PATH directories under a
// fresh temporary directory.
class LocateFileTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // An empty root would make the folders below relative to whatever directory the tests run in,
    // so SetUp ends here.
    ASSERT_FALSE(scratch_.path().empty());
    root_ = scratch_.path();
    for (const char* dir : {"prog", "cwd", "p1", "p2", "other"}) fs::create_directories(root_ / dir);
    saved_program_ = ProgramPath();
    cwd_.emplace(root_ / "cwd");
    SetProgramPath((root_ / "prog" / "qzlaby").string());
    path_.emplace("PATH", (root_ / "p1").string() + ":" + (root_ / "p2").string());
  }
  void TearDown() override {
    // Restored here because members are destroyed only after TearDown: the process has left the
    // scratch folder while scratch_ still exists.
    path_.reset();
    SetProgramPath(saved_program_);
    cwd_.reset();
    HeadlessTest::TearDown();
  }
  std::string Put(const fs::path& dir, const std::string& name) {
    fs::create_directories(root_ / dir);
    const fs::path file = root_ / dir / name;
    // The unnamed stream is closed at the end of this statement, so the file is complete when Put
    // returns.
    std::ofstream(file) << "data";
    return file.string();
  }

  fs::path root_;

 private:
  ScratchFolder scratch_{"loc"};
  std::optional<ScopedWorkingDirectory> cwd_;
  std::optional<ScopedEnv> path_;
  std::string saved_program_;
};

TEST_F(LocateFileTest, ProgramDirectoryComesFirst) {
  const std::string beside = Put("prog", "qzlaby.HLP");
  Put("cwd", "qzlaby.HLP");
  Put("p1", "qzlaby.HLP");
  EXPECT_EQ(LocateFile("qzlaby.HLP"), beside);
}

TEST_F(LocateFileTest, ThenTheCurrentDirectoryThenPathInOrder) {
  Put("p1", "STDICONS.QZI");
  const std::string in_cwd = Put("cwd", "STDICONS.QZI");
  EXPECT_EQ(LocateFile("STDICONS.QZI"), in_cwd);
  fs::remove(in_cwd);
  EXPECT_EQ(LocateFile("STDICONS.QZI"), (root_ / "p1" / "STDICONS.QZI").string());
  const std::string in_p2 = Put("p2", "only.dat");
  EXPECT_EQ(LocateFile("only.dat"), in_p2);
}

TEST_F(LocateFileTest, NowhereGivesEmpty) {
  EXPECT_EQ(LocateFile("absent.hlp"), "");
  EXPECT_EQ(LocateFile(""), "");
  // Nothing is left of this name once its directory part is dropped.
  EXPECT_EQ(LocateFile("prog/"), "");
}

TEST_F(LocateFileTest, DirectoryGivenWithTheNameIsIgnored) {
  Put("other", "help.hlp");
  EXPECT_EQ(LocateFile((root_ / "other" / "help.hlp").string()), "");
  // Seen from cwd this path does exist, so the empty answer shows that the directory part is
  // dropped and not tried.
  EXPECT_EQ(LocateFile("../other/help.hlp"), "");
  const std::string beside = Put("prog", "help.hlp");
  EXPECT_EQ(LocateFile((root_ / "other" / "help.hlp").string()), beside);
  EXPECT_EQ(LocateFile("somewhere/else/help.hlp"), beside);
}

// DOS stopped at 79 characters; Linux takes any path it allows.
TEST_F(LocateFileTest, ALongProgramDirectoryIsSearchedAndOneBeyondTheLimitIsNot) {
  const std::string deep = LongPath(root_.string(), 200);
  // The last part stands for the program itself; the search uses only the directory before it.
  SetProgramPath(deep + "/qzlaby");
  const std::string beside = deep + "/icons.qzi";
  std::ofstream(beside) << "data";
  EXPECT_EQ(LocateFile("icons.qzi"), beside);
  const std::string in_cwd = Put("cwd", "icons.qzi");
  EXPECT_EQ(LocateFile("icons.qzi"), beside) << "the program's directory comes first";
  // A directory whose file's path the system would refuse: the search goes on.
  SetProgramPath(LongPath(root_.string(), kMaxPathLength - 5, false) + "/qzlaby");
  // A slash and "icons.qzi" add 10 characters to a directory asked to end 5 short of the limit, so
  // the copy in cwd, passed over before, is now the answer.
  EXPECT_EQ(LocateFile("icons.qzi"), in_cwd);
}

/*
 * Checks where LocateFile looks for a file and in what order: beside the program, then in the
 * current directory, then along PATH, with an empty string when none of them has it. The fixture
 * builds such directories under a fresh temporary one and points the process at them. The tests
 * then put files in place and compare the path that comes back. Program path, current directory
 * and PATH belong to the whole process, so TearDown restores what SetUp saved.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/utilities/locate_file.h"
#include "platform/pc/dos.h"
#include "support/headless_fixture.h"
#include "support/long_path.h"

namespace fs = std::filesystem;

// A program directory, a current directory and two PATH directories under a
// fresh temporary directory.
class LocateFileTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    char pattern[] = "/tmp/locXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    for (const char* dir : {"prog", "cwd", "p1", "p2", "other"}) fs::create_directories(root_ / dir);
    saved_cwd_ = fs::current_path();
    saved_program_ = ProgramPath();
    const char* path = getenv("PATH");
    // An unset PATH is told apart from an empty one, so that TearDown can unset it again instead
    // of leaving an empty variable behind.
    had_path_ = path != nullptr;
    if (had_path_) saved_path_ = path;
    fs::current_path(root_ / "cwd");
    SetProgramPath((root_ / "prog" / "qzlaby").string());
    setenv("PATH", ((root_ / "p1").string() + ":" + (root_ / "p2").string()).c_str(), 1);
  }
  void TearDown() override {
    // The process leaves the temporary directory before it is removed below.
    fs::current_path(saved_cwd_);
    SetProgramPath(saved_program_);
    if (had_path_) setenv("PATH", saved_path_.c_str(), 1);
    else unsetenv("PATH");
    fs::remove_all(root_);
    HeadlessTest::TearDown();
  }
  // Makes the directory if need be and returns the file's absolute path, the form in which
  // LocateFile is expected to name it.
  std::string Put(const fs::path& dir, const std::string& name) {
    fs::create_directories(root_ / dir);
    const fs::path file = root_ / dir / name;
    std::ofstream(file) << "data";
    return file.string();
  }

  fs::path root_;

 private:
  fs::path saved_cwd_;
  std::string saved_program_;
  std::string saved_path_;
  bool had_path_ = false;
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
  // A file found in p2 alone shows that the search goes on past a PATH entry without it.
  const std::string in_p2 = Put("p2", "only.dat");
  EXPECT_EQ(LocateFile("only.dat"), in_p2);
}

TEST_F(LocateFileTest, NowhereGivesEmpty) {
  EXPECT_EQ(LocateFile("absent.hlp"), "");
  EXPECT_EQ(LocateFile(""), "");
  EXPECT_EQ(LocateFile("prog/"), "");
}

TEST_F(LocateFileTest, DirectoryGivenWithTheNameIsIgnored) {
  Put("other", "help.hlp");
  EXPECT_EQ(LocateFile((root_ / "other" / "help.hlp").string()), "");
  // From cwd this path leads to the file just written in other, yet the result is empty: only the
  // last part of the name is searched for.
  EXPECT_EQ(LocateFile("../other/help.hlp"), "");
  const std::string beside = Put("prog", "help.hlp");
  EXPECT_EQ(LocateFile((root_ / "other" / "help.hlp").string()), beside);
  EXPECT_EQ(LocateFile("somewhere/else/help.hlp"), beside);
}

// DOS stopped at 79 characters; Linux takes any path it allows.
TEST_F(LocateFileTest, ALongProgramDirectoryIsSearchedAndOneBeyondTheLimitIsNot) {
  const std::string deep = LongPath(root_.string(), 200);
  SetProgramPath(deep + "/qzlaby");
  const std::string beside = deep + "/icons.qzi";
  std::ofstream(beside) << "data";
  EXPECT_EQ(LocateFile("icons.qzi"), beside);
  // This copy is the one the last check must fall back to; while the long directory can still be
  // searched, it must not win.
  const std::string in_cwd = Put("cwd", "icons.qzi");
  EXPECT_EQ(LocateFile("icons.qzi"), beside) << "the program's directory comes first";
  // A directory whose file's path the system would refuse: the search goes on.
  SetProgramPath(LongPath(root_.string(), MaxPathLength - 5, false) + "/qzlaby");
  EXPECT_EQ(LocateFile("icons.qzi"), in_cwd);
}

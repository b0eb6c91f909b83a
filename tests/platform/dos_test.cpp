/*
 * Runs the DOS-style file calls, the file search, the environment, the program path and the
 * standard output against the real file system. Each test works in a temporary folder of its own
 * and mostly prepares and inspects files with the standard library, so the calls are checked by a
 * second route. DosOpen gives a handle that the read, write, seek and close calls take; results
 * are DOS error codes, while counts and positions come back through arguments. The current
 * directory, the program path and the file mask belong to the whole process, so whatever changes
 * them must put them back.
 */
#include "platform/pc/dos.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/long_path.h"

namespace fs = std::filesystem;

namespace {

class DosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetProgramPath("");  // as the program starts, whatever a test before chose
    char pattern[] = "/tmp/dos_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    old_cwd_ = fs::current_path();
  }
  void TearDown() override {
    // The folder is left before it is removed. Its permissions come back first because a test may
    // have taken the write permission away, and without it the files inside could not be deleted.
    fs::current_path(old_cwd_);
    fs::permissions(dir_, fs::perms::owner_all);
    fs::remove_all(dir_);
    SetProgramPath("");
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  // The stream is a temporary, so the file is written and closed when the statement ends. A file
  // already there is replaced.
  void MakeFile(const std::string& path, const std::string& content = "x") const {
    std::ofstream(path) << content;
  }
  // Copies the bytes unchanged. A missing file gives an empty string, just like an empty file, so
  // a test that must tell them apart checks existence too.
  std::string Content(const std::string& path) const {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::string dir_;
  fs::path old_cwd_;
};

TEST_F(DosTest, FilesAreWrittenReadAndSoughtByteExactly) {
  int16_t h;
  ASSERT_EQ(DosOpen(Path("data"), dosCreate, 0, h), dosOk);
  // Handles 0 to 4 are the standard ones of DOS, so a file's handle starts at 5 or later.
  EXPECT_GE(h, 5);
  uint16_t done;
  const char text[] = "Labyrinthe\r\n";
  // Ten letters and the two line-end bytes make 12; the terminating zero is not written.
  ASSERT_EQ(DosWrite(h, text, 12, done), dosOk);
  EXPECT_EQ(done, 12);
  int32_t position;
  ASSERT_EQ(DosSeek(h, 0, dosSeekEnd, position), dosOk);
  EXPECT_EQ(position, 12);
  ASSERT_EQ(DosSeek(h, 4, dosSeekStart, position), dosOk);
  char buffer[32] = {};
  ASSERT_EQ(DosRead(h, buffer, 32, done), dosOk);
  EXPECT_EQ(done, 8);  // a short read at the end of the file
  EXPECT_EQ(std::string(buffer, 8), "rinthe\r\n");
  // The read stopped at the end, position 12, so two back is 10 and the next read finds only the
  // line end.
  ASSERT_EQ(DosSeek(h, -2, dosSeekCurrent, position), dosOk);
  EXPECT_EQ(position, 10);
  ASSERT_EQ(DosRead(h, buffer, 32, done), dosOk);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(DosSeek(h, 0, 3, position), dosInvalidFunction);
  ASSERT_EQ(DosClose(h), dosOk);
  EXPECT_EQ(Content(Path("data")), "Labyrinthe\r\n");
}

TEST_F(DosTest, AWriteOfNothingTruncatesAtThePosition) {
  MakeFile(Path("f"), "0123456789");
  int16_t h;
  ASSERT_EQ(DosOpen(Path("f"), dosOpenReadWrite, 0, h), dosOk);
  int32_t position;
  DosSeek(h, 4, dosSeekStart, position);
  // Starts at 99 so that a count never stored would show. The write below takes a null buffer, as
  // there is nothing to read from it.
  uint16_t done = 99;
  ASSERT_EQ(DosWrite(h, nullptr, 0, done), dosOk);
  EXPECT_EQ(done, 0);
  DosClose(h);
  EXPECT_EQ(Content(Path("f")), "0123");
}

TEST_F(DosTest, CreateTruncatesAndCreateNewRefusesAnExistingName) {
  MakeFile(Path("old"), "old content");
  int16_t h;
  ASSERT_EQ(DosOpen(Path("old"), dosCreate, 0, h), dosOk);
  DosClose(h);
  EXPECT_EQ(fs::file_size(Path("old")), 0u);
  EXPECT_EQ(DosOpen(Path("old"), dosCreateNew, 0, h), dosFileExists);
  // A failed open sets the handle to -1, so an old value cannot be mistaken for an open file.
  EXPECT_EQ(h, -1);
  // Nor does it follow a link to a file elsewhere.
  fs::create_symlink(Path("old"), Path("link"));
  EXPECT_EQ(DosOpen(Path("link"), dosCreateNew, 0, h), dosFileExists);
  ASSERT_EQ(DosOpen(Path("new"), dosCreateNew, 0, h), dosOk);
  DosClose(h);
  struct stat st;
  ASSERT_EQ(stat(Path("new").c_str(), &st), 0);
  // The mask drops the file type bits and leaves only the permissions.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(DosTest, CreateNewMakesTheFileTheOwnersUnlessReadableByAll) {
  // A fixed mask makes the expected modes the same for whoever runs the test; a mask such as 077
  // could turn 0644 into 0600.
  const mode_t mask = umask(022);
  const struct {
    const char* Name;
    uint16_t Attribute;
    mode_t Mode;
  } cases[] = {{"plain", 0, 0600}, {"read-only", dosReadOnly, 0400}, {"shared", dosReadableByAll, 0644},
               {"shared read-only", dosReadOnly | dosReadableByAll, 0444}};
  for (const auto& c : cases) {
    int16_t h;
    ASSERT_EQ(DosOpen(Path(c.Name), dosCreateNew, c.Attribute, h), dosOk) << c.Name;
    uint16_t done = 0;
    // Permissions are checked when a file is opened, so even a file created read-only takes writes
    // through the handle that created it.
    EXPECT_EQ(DosWrite(h, "ab", 2, done), dosOk) << c.Name;
    EXPECT_EQ(done, 2) << c.Name;
    DosClose(h);
    struct stat st;
    ASSERT_EQ(stat(Path(c.Name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, c.Mode) << c.Name;
  }
  umask(mask);
}

// A program killed with its new files open leaves them behind; a later one tells
// them from those of programs still running by whether anyone holds them.
TEST_F(DosTest, ANewFileIsHeldUntilItIsClosedThenItIsALeftover) {
  // The length test comes first because size() - 4 would wrap round for a shorter name and substr
  // would throw. It also leaves out a file called just ".new".
  const auto new_files = [](std::string_view name) { return name.size() > 4 && name.substr(name.size() - 4) == ".new"; };
  int16_t open_one, closed_one;
  ASSERT_EQ(DosOpen(Path("open.new"), dosCreateNew, 0, open_one), dosOk);
  ASSERT_EQ(DosOpen(Path("closed.new"), dosCreateNew, 0, closed_one), dosOk);
  uint16_t done = 0;
  DosWrite(closed_one, "left", 4, done);
  DosClose(closed_one);
  // INT64_MAX sets no real limit on size, so only the open handle can save a file here. The result
  // is the number of files removed.
  EXPECT_EQ(RemoveLeftoverFiles(dir_, new_files, INT64_MAX), 1);
  EXPECT_FALSE(fs::exists(Path("closed.new")));
  EXPECT_TRUE(fs::exists(Path("open.new"))) << "held by this very program";
  // Held until closed, whatever else opens it meanwhile.
  int16_t reader;
  // A POSIX record lock is lost when the process closes any descriptor of the file. This extra
  // open and close shows that the hold outlasts that.
  ASSERT_EQ(DosOpen(Path("open.new"), dosOpenRead, 0, reader), dosOk);
  DosClose(reader);
  EXPECT_EQ(RemoveLeftoverFiles(dir_, new_files, INT64_MAX), 0);
  DosClose(open_one);
  EXPECT_EQ(RemoveLeftoverFiles(dir_, new_files, INT64_MAX), 1);
  EXPECT_TRUE(fs::is_empty(dir_));
  // A folder that does not exist simply has no leftovers; it is not an error.
  EXPECT_EQ(RemoveLeftoverFiles(Path("absent"), new_files, INT64_MAX), 0);
}

TEST_F(DosTest, LeftoversAreOnlyFilesOfTheUserNamedAndSizedAsAsked) {
  const auto new_files = [](std::string_view name) { return name.size() > 4 && name.substr(name.size() - 4) == ".new"; };
  // The size limit passed below is 40 and counts as allowed: 40 bytes are removed, 41 are kept.
  MakeFile(Path("whole.new"), std::string(40, 'w'));  // the one leftover
  MakeFile(Path("long.new"), std::string(41, 'l'));
  MakeFile(Path("other.old"), "o");
  MakeFile(Path("target"), "precious");
  fs::create_symlink(Path("target"), Path("link.new"));
  fs::create_symlink(Path("nowhere"), Path("dangling.new"));
  fs::create_directory(Path("folder.new"));
  // Opening a pipe for reading can block until a writer comes, so a search that opened it
  // carelessly would hang here.
  ASSERT_EQ(mkfifo(Path("pipe.new").c_str(), 0600), 0);
  const bool root = geteuid() == 0;
  // Only the superuser can give a file to another user, so that case is left out for others.
  if (root) {
    MakeFile(Path("theirs.new"), "t");
    ASSERT_EQ(chown(Path("theirs.new").c_str(), 65534, 65534), 0);
  }
  EXPECT_EQ(RemoveLeftoverFiles(dir_, new_files, 40), 1);
  EXPECT_FALSE(fs::exists(Path("whole.new")));
  for (const char* kept : {"long.new", "other.old", "target", "folder.new", "pipe.new"})
    EXPECT_TRUE(fs::exists(Path(kept))) << kept;
  // is_symlink looks at the link itself; exists would follow it and call the dangling one absent.
  EXPECT_TRUE(fs::is_symlink(Path("link.new")));
  EXPECT_TRUE(fs::is_symlink(Path("dangling.new")));
  EXPECT_EQ(Content(Path("target")), "precious");
  if (root) {
    EXPECT_TRUE(fs::exists(Path("theirs.new"))) << "another user's file";
  }
}

TEST_F(DosTest, FailuresGiveDosErrorCodes) {
  MakeFile(Path("file"));
  fs::create_directory(Path("sub"));
  int16_t h;
  uint16_t done;
  char byte;
  // The calls run in order while the table is being filled, so the results are already there when
  // the loop compares them. In the second argument of DosOpen the high byte is the function and
  // the low byte the access: 0x3D03 fails for its access, 0x4100 for its function.
  const struct {
    const char* what;
    int code;
    int result;
  } cases[] = {
      {"missing file", dosFileNotFound, DosOpen(Path("missing"), dosOpenRead, 0, h)},
      {"missing directory", dosPathNotFound, DosOpen(Path("nodir/f"), dosOpenRead, 0, h)},
      {"create in a missing directory", dosPathNotFound, DosOpen(Path("nodir/f"), dosCreate, 0, h)},
      {"a file used as a directory", dosPathNotFound, DosOpen(Path("file/f"), dosOpenRead, 0, h)},
      {"a directory opened", dosAccessDenied, DosOpen(Path("sub"), dosOpenRead, 0, h)},
      {"a directory created over", dosAccessDenied, DosOpen(Path("sub"), dosCreate, 0, h)},
      {"a directory deleted", dosAccessDenied, DosDelete(Path("sub"))},
      {"missing file deleted", dosFileNotFound, DosDelete(Path("missing"))},
      {"bad access code", dosInvalidAccess, DosOpen(Path("file"), 0x3D03, 0, h)},
      {"unknown function", dosInvalidFunction, DosOpen(Path("file"), 0x4100, 0, h)},
      {"negative handle", dosInvalidHandle, DosRead(-1, &byte, 1, done)},
      {"unused handle", dosInvalidHandle, DosWrite(200, &byte, 1, done)},
      {"handle beyond the table", dosInvalidHandle, DosClose(30000)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.result, c.code) << c.what;
}

TEST_F(DosTest, AClosedHandleIsInvalid) {
  MakeFile(Path("f"));
  int16_t h;
  ASSERT_EQ(DosOpen(Path("f"), dosOpenRead, 0, h), dosOk);
  EXPECT_EQ(DosClose(h), dosOk);
  // The first close frees the handle, so a second one is refused, as is a seek.
  EXPECT_EQ(DosClose(h), dosInvalidHandle);
  int32_t position;
  EXPECT_EQ(DosSeek(h, 0, dosSeekStart, position), dosInvalidHandle);
}

TEST_F(DosTest, AccessDeniedForTheWrongDirectionOrPermissions) {
  MakeFile(Path("f"), "abc");
  int16_t h;
  uint16_t done;
  char byte = 'z';
  ASSERT_EQ(DosOpen(Path("f"), dosOpenRead, 0, h), dosOk);
  EXPECT_EQ(DosWrite(h, &byte, 1, done), dosAccessDenied);
  // Even a write of no bytes is refused, since it would truncate a file opened only for reading.
  EXPECT_EQ(DosWrite(h, &byte, 0, done), dosAccessDenied);
  DosClose(h);
  ASSERT_EQ(DosOpen(Path("f"), dosOpenWrite, 0, h), dosOk);
  EXPECT_EQ(DosRead(h, &byte, 1, done), dosAccessDenied);
  DosClose(h);
  // The checks above depend on how the handle was opened and hold for the superuser too; those
  // below depend on file permissions.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  fs::permissions(Path("f"), fs::perms::none);
  EXPECT_EQ(DosOpen(Path("f"), dosOpenRead, 0, h), dosAccessDenied);
  // Without write permission on the folder no new name can be made in it. TearDown gives the
  // permission back.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(DosOpen(Path("g"), dosCreate, 0, h), dosAccessDenied);
}

TEST_F(DosTest, RunningOutOfHandlesIsTooManyOpenFiles) {
  MakeFile(Path("f"));
  std::vector<int16_t> handles;
  int result = dosOk;
  // The bound of 1000 ends the loop even if the handles never ran out; the test then fails on the
  // result.
  for (int i = 0; i < 1000 && result == dosOk; ++i) {
    int16_t h;
    result = DosOpen(Path("f"), dosOpenRead, 0, h);
    if (result == dosOk) handles.push_back(h);
  }
  EXPECT_EQ(result, dosTooManyOpenFiles);
  EXPECT_GE(handles.size(), 15u);
  // Closing must give the places back, which the open after this loop proves.
  for (int16_t h : handles) EXPECT_EQ(DosClose(h), dosOk);
  int16_t h;
  EXPECT_EQ(DosOpen(Path("f"), dosOpenRead, 0, h), dosOk);
  DosClose(h);
}

// DOS cut names at 79 characters; Linux takes a path up to its own limit whole and
// refuses a longer one, never cutting it into another file's name.
TEST_F(DosTest, NamesAreTakenWholeUpToTheSystemsLimit) {
  for (const size_t length : {size_t{80}, size_t{200}, kMaxPathLength}) {
    SCOPED_TRACE(length);
    // The two characters held back are for "/n": a folder of 78 makes a name of 80.
    const std::string directory = LongPath(dir_, length - 2);
    const std::string name = directory + "/n";
    ASSERT_EQ(name.size(), length);
    int16_t h;
    ASSERT_EQ(DosOpen(name, dosCreate, 0, h), dosOk);
    DosClose(h);
    EXPECT_TRUE(fs::exists(name));
    EXPECT_TRUE(DosFileExists(name));
    EXPECT_EQ(DosDelete(name), dosOk);
    EXPECT_FALSE(fs::exists(name));
  }
  // One character too many: the folder is two short of the limit and "/nn" adds three. Cut at the
  // limit, the name would end in "/n", which is the file looked for below.
  const std::string beyond = LongPath(dir_, kMaxPathLength - 2) + "/nn";
  int16_t h;
  EXPECT_EQ(DosOpen(beyond, dosCreate, 0, h), dosPathNotFound);
  EXPECT_EQ(h, -1);
  EXPECT_FALSE(DosFileExists(beyond));
  EXPECT_FALSE(fs::exists(beyond.substr(0, kMaxPathLength))) << "no file under the cut name";
  EXPECT_FALSE(fs::exists(beyond.substr(0, 79)));
}

TEST_F(DosTest, FileExistsMeansAFile) {
  MakeFile(Path("f"));
  fs::create_directory(Path("d"));
  EXPECT_TRUE(DosFileExists(Path("f")));
  // A directory has the name but is not a file, so the answer is no.
  EXPECT_FALSE(DosFileExists(Path("d")));
  EXPECT_FALSE(DosFileExists(Path("none")));
  EXPECT_FALSE(DosFileExists(""));
}

// With dosRefuseLink an open takes the file under the name itself, never what a
// link there leads to; without it the link is followed as before.
TEST_F(DosTest, AnOpenThatRefusesLinksTakesOnlyTheFileItself) {
  MakeFile(Path("f"), "file");
  fs::create_symlink(Path("f"), Path("link"));
  fs::create_symlink(Path("none"), Path("dangling"));
  struct Case {
    const char* name;
    uint16_t attribute;
    int result;
  };
  for (const Case& c : {Case{"f", dosRefuseLink, dosOk}, Case{"link", dosRefuseLink, dosAccessDenied},
                        Case{"dangling", dosRefuseLink, dosAccessDenied}, Case{"none", dosRefuseLink, dosFileNotFound},
                        Case{"link", 0, dosOk}, Case{"dangling", 0, dosFileNotFound}}) {
    SCOPED_TRACE(std::string(c.name) + (c.attribute ? ", links refused" : ""));
    int16_t handle = -1;
    EXPECT_EQ(DosOpen(Path(c.name), dosOpenRead, c.attribute, handle), c.result);
    // A refused open gave no handle, so there is nothing to read or close.
    if (c.result != dosOk) continue;
    char read[4] = {};
    uint16_t done = 0;
    EXPECT_EQ(DosRead(handle, read, 4, done), dosOk);
    // The four bytes fill the buffer and leave no terminating zero, so the string is built from
    // the count.
    EXPECT_EQ(std::string(read, done), "file");
    EXPECT_EQ(DosClose(handle), dosOk);
  }
}

TEST_F(DosTest, AMountPointNamesTheDiskThatHoldsTheName) {
  EXPECT_EQ(MountPoint("/"), "/");
  EXPECT_EQ(MountPoint("/proc/self"), "/proc");  // a file system of its own
  EXPECT_EQ(MountPoint("/proc"), "/proc");
  EXPECT_EQ(MountPoint("/no/such/place"), "");
  const std::string mount = MountPoint(FullPath("."));
  ASSERT_FALSE(mount.empty());
  // rfind from position 0 can match only at the start, so this asks whether the mount point is a
  // prefix of the path.
  EXPECT_EQ(FullPath(".").rfind(mount, 0), 0u);
}

TEST_F(DosTest, FileSearchLooksInTheCurrentDirectoryThenAlongThePath) {
  for (const char* d : {"cwd", "a", "b"}) fs::create_directory(Path(d));
  fs::current_path(Path("cwd"));
  // The files are made from the last place searched to the first: b, then a, then the current
  // directory. The answer must change with each new file, which proves the order.
  const std::string path_list = Path("a") + ":" + Path("b");
  EXPECT_EQ(FSearch("f.hlp", path_list), "");
  MakeFile(Path("b/f.hlp"));
  EXPECT_EQ(FSearch("f.hlp", path_list), Path("b/f.hlp"));
  MakeFile(Path("a/f.hlp"));
  EXPECT_EQ(FSearch("f.hlp", path_list), Path("a/f.hlp"));
  MakeFile(Path("cwd/f.hlp"));
  EXPECT_EQ(FSearch("f.hlp", path_list), Path("cwd/f.hlp"));
  EXPECT_EQ(FSearch("", path_list), "");
}

TEST_F(DosTest, FileSearchPathEntries) {
  for (const char* d : {"cwd", "cwd/rel", "a"}) fs::create_directory(Path(d));
  fs::current_path(Path("cwd"));
  fs::create_directory(Path("a/f.qzi"));  // a directory of that name does not count
  MakeFile(Path("cwd/rel/f.qzi"));
  // The entry "rel" is taken from the current directory, cwd, and the result is a full path.
  EXPECT_EQ(FSearch("f.qzi", Path("a") + ":rel"), Path("cwd/rel/f.qzi"));
  // A slash at the end of an entry is not doubled in the result.
  EXPECT_EQ(FSearch("f.qzi", Path("a") + "/:" + Path("cwd/rel") + "/"), Path("cwd/rel/f.qzi"));
  fs::current_path(Path("cwd/rel"));
  fs::remove(Path("a/f.qzi"));
  MakeFile(Path("a/f.qzi"));
  // An empty entry is the current directory, but the current directory comes first anyway.
  EXPECT_EQ(FSearch("f.qzi", Path("a") + "::"), Path("cwd/rel/f.qzi"));
  fs::remove(Path("cwd/rel/f.qzi"));
  // The current directory no longer holds the file, so the search passes the two empty entries and
  // finds it in a.
  EXPECT_EQ(FSearch("f.qzi", "::" + Path("a")), Path("a/f.qzi"));
  EXPECT_EQ(FSearch("f.qzi", ""), "");
}

TEST_F(DosTest, EnvironmentVariables) {
  setenv("QZ_TEST_VALUE", "C:/jeux", 1);
  EXPECT_EQ(GetEnv("QZ_TEST_VALUE"), "C:/jeux");
  unsetenv("QZ_TEST_VALUE");
  EXPECT_EQ(GetEnv("QZ_TEST_VALUE"), "");
  // Far longer than any DOS string, to show that the value comes back whole.
  const std::string long_value(100000, 'v');
  setenv("QZ_TEST_VALUE", long_value.c_str(), 1);
  EXPECT_EQ(GetEnv("QZ_TEST_VALUE"), long_value);
  unsetenv("QZ_TEST_VALUE");
  EXPECT_EQ(GetEnv(""), "");
  EXPECT_EQ(GetEnv("A=B"), "");
  // The view holds six characters with a zero after PATH. A C call would stop at that zero and
  // return the value of PATH, so such a name must give nothing.
  EXPECT_EQ(GetEnv(std::string_view("PATH\0X", 6)), "");
}

TEST_F(DosTest, ProgramPathIsAFullPath) {
  std::vector<char> self(4096);
  const ssize_t n = readlink("/proc/self/exe", self.data(), self.size() - 1);
  ASSERT_GT(n, 0);
  // readlink adds no terminating zero, so the length it returned bounds the string.
  EXPECT_EQ(ProgramPath(), std::string(self.data(), n));
  SetProgramPath("qzlaby");  // found along the PATH: the system knows where
  EXPECT_EQ(ProgramPath(), std::string(self.data(), n));
  MakeFile(Path("qzlaby"));
  fs::current_path(dir_);
  SetProgramPath("./qzlaby");
  // canonical resolves links as well, in case the temporary folder is reached through one.
  EXPECT_EQ(ProgramPath(), fs::canonical(Path("qzlaby")).string());
  SetProgramPath("bin/none");  // not there (any more): made absolute as given
  EXPECT_EQ(ProgramPath(), fs::current_path().string() + "/bin/none");
}

TEST_F(DosTest, StandardOutputShowsCodePage437AsUtf8) {
  const std::string out = Path("out");
  // Text still buffered from earlier output would otherwise land in the file once descriptor 1 is
  // changed.
  fflush(stdout);
  const int saved = dup(1);
  const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  dup2(fd, 1);
  close(fd);
  WriteStandardOutput("Erreur: Division par z\x82ro.\x07\r\n");
  // The real output is back before the check, so a failure message is seen. The text must have
  // left any buffer by now, or it would miss the file.
  dup2(saved, 1);
  close(saved);
  EXPECT_EQ(Content(out), "Erreur: Division par zéro.\a\r\n");
}

TEST_F(DosTest, ConventionalMemoryIs640KB) { EXPECT_EQ(BiosMemorySizeKB(), 640); }

}  // namespace

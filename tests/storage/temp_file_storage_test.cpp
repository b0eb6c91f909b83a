/*
 * Tests the storage kept in a temporary file: how its name is formed, who may read it, and that it
 * disappears however the program ends. The name comes from TEMP and the BIOS tick count; when it
 * is taken, the constructor tries the following ticks up to kTempFileAttempts. The virtual clock
 * makes those names predictable, so tests can occupy them beforehand. A failed constructor leaves
 * errInit, Handle -1 and an empty Name, and Done is still allowed then.
 */
#include "storage/temp_file_storage.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>

#include "platform/pc/clock.h"
#include "platform/pc/runtime.h"
#include "settings/record/settings_record.h"
#include "storage_fixture.h"
#include "support/long_path.h"

namespace {

namespace fs = std::filesystem;
using TempFileStorageTest = StorageTest;

// A file that cannot be opened gives an empty string, the same as an empty file, so callers
// compare with text or check for emptiness.
std::string FileContent(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each hexadecimal digit becomes one letter, 0 as A up to 15 as P, highest digit first. 0x0123ABCF
// has the digits 0 1 2 3 10 11 12 15 and so spells ABCDKLMP.
TEST_F(TempFileStorageTest, TheNameSpellsTheTickCountInLetters) {
  SetEnv("TEMP", "/x");
  EXPECT_EQ(TempFileName(0), "/x/AAAAAAAA.$$$");
  EXPECT_EQ(TempFileName(0x0123ABCF), "/x/ABCDKLMP.$$$");
  EXPECT_EQ(TempFileName(0xFFFFFFFF), "/x/PPPPPPPP.$$$");
  // Whole, however long (DOS cut it at 79 characters).
  SetEnv("TEMP", std::string(100, 'd'));
  EXPECT_EQ(TempFileName(0), std::string(100, 'd') + "/AAAAAAAA.$$$");
}

TEST_F(TempFileStorageTest, WithoutTempTheLinuxTemporaryDirectoryServes) {
  SetEnv("TEMP", std::nullopt);
  SetEnv("TMPDIR", "/var/x");
  EXPECT_EQ(TempFileName(1), "/var/x/AAAAAAAB.$$$");
  // An empty TEMP counts as unset; taken literally it would put the file in the root directory.
  SetEnv("TEMP", "");
  EXPECT_EQ(TempFileName(1), "/var/x/AAAAAAAB.$$$");
  SetEnv("TMPDIR", std::nullopt);
  EXPECT_EQ(TempFileName(1), "/tmp/AAAAAAAB.$$$");

  // /tmp is shared with other test processes on the same virtual clock: the
  // name may be a later one than the tick's when theirs is taken.
  auto* storage = new TempFileStorage();
  ASSERT_EQ(storage->Status, errNone);
  EXPECT_EQ(fs::path(storage->Name).parent_path(), "/tmp");
  EXPECT_EQ(fs::path(storage->Name).extension(), ".$$$");
  EXPECT_TRUE(fs::exists(storage->Name));
  // Copied because the object must not be used after Done(true).
  const std::string name = storage->Name;
  storage->Done(true);
  EXPECT_FALSE(fs::exists(name));
}

TEST_F(TempFileStorageTest, LivesOwnerOnlyInTempUntilDone) {
  SetVirtualTimeOfDay(10 * 3600 * 1000);
  auto* storage = new TempFileStorage();
  ASSERT_EQ(storage->Status, errNone);
  // Holds because the directory is still empty, so the first name tried is free, and the virtual
  // clock gives the same tick again.
  EXPECT_EQ(storage->Name, TempFileName(BiosTickCount()));
  EXPECT_EQ(fs::path(storage->Name).parent_path(), Dir());
  struct stat info {};
  // lstat does not follow links, so a symbolic link in the file's place would fail the S_ISREG
  // check.
  ASSERT_EQ(lstat(storage->Name.c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  // 077 covers all permission bits of group and others: mode 0600 leaves 0, while 0644 would leave
  // 044.
  EXPECT_EQ(info.st_mode & 077, 0u);

  storage->Write("parked", 6);
  storage->Seek(0);
  char out[6];
  storage->Read(out, 6);
  EXPECT_EQ(std::string(out, 6), "parked");
  storage->Done(true);
  EXPECT_TRUE(Files().empty());
}

TEST_F(TempFileStorageTest, NeverReusesAnExistingFileOrLink) {
  const uint32_t ticks = BiosTickCount();
  const std::string taken = TempFileName(ticks);
  std::ofstream(taken) << "someone else's";
  const std::string target = PathOf("target");
  std::ofstream(target) << "precious";
  // The link leads to an existing file, so opening it for writing would overwrite "precious". The
  // constructor has to treat the link itself as a taken name.
  fs::create_symlink(target, TempFileName(ticks + 1));

  TempFileStorage storage;
  ASSERT_EQ(storage.Status, errNone);
  EXPECT_EQ(storage.Name, TempFileName(ticks + 2));
  storage.Write("mine", 4);
  // Done(false) suits an object on the stack; Done(true) is kept for those made with new. The file
  // must be gone before the checks below.
  storage.Done(false);
  EXPECT_EQ(FileContent(taken), "someone else's");
  EXPECT_EQ(FileContent(target), "precious");
  EXPECT_TRUE(fs::is_symlink(TempFileName(ticks + 1)));
  EXPECT_FALSE(fs::exists(TempFileName(ticks + 2)));
}

TEST_F(TempFileStorageTest, TwoFilesInTheSameTickGetTwoNames) {
  TempFileStorage first;
  TempFileStorage second;
  ASSERT_EQ(first.Status, errNone);
  ASSERT_EQ(second.Status, errNone);
  EXPECT_NE(first.Name, second.Name);
  // Both storages are still in scope here; their destructors delete the files.
  EXPECT_EQ(Files().size(), 2u);
}

TEST_F(TempFileStorageTest, EndlessClashesFailAndDeleteNothing) {
  const uint32_t ticks = BiosTickCount();
  // Occupies exactly as many names as the constructor tries, so one file fewer would let it
  // succeed.
  for (int i = 0; i < kTempFileAttempts; ++i) std::ofstream(TempFileName(ticks + i)) << i;
  auto* storage = new TempFileStorage();
  EXPECT_EQ(storage->Status, errInit);
  EXPECT_EQ(storage->ErrorInfo, dosFileExists);
  EXPECT_EQ(storage->Handle, -1);
  EXPECT_TRUE(storage->Name.empty());
  storage->Done(true);
  // Done on the failed storage must not delete the file that caused the last clash.
  EXPECT_EQ(Files().size(), static_cast<size_t>(kTempFileAttempts));
}

// The name adds 13 characters to TEMP: a slash, 8 letters, a dot and 3 dollar signs. A directory
// of kMaxPathLength - 13 therefore gives a path of exactly the limit, and one of 200 gives 213.
TEST_F(TempFileStorageTest, LongNamesServeAndImpossibleOnesFailCleanly) {
  // A 200-character directory, and one that the name fills to the system's limit.
  for (const size_t length : {size_t{200}, kMaxPathLength - 13}) {
    SCOPED_TRACE(length);
    const std::string dir = LongPath(PathOf("long"), length);
    SetEnv("TEMP", dir);
    {
      // The inner block ends the storage without Done, so the empty directory checked after it
      // shows that the destructor deletes the file too.
      TempFileStorage storage;
      ASSERT_EQ(storage.Status, errNone);
      EXPECT_EQ(storage.Name.size(), length + 13);
      EXPECT_EQ(fs::path(storage.Name).parent_path(), dir);
      EXPECT_EQ(fs::path(storage.Name).filename().string().size(), 12u);
      EXPECT_TRUE(fs::exists(storage.Name));
      const char data[] = "virtual";
      // sizeof includes the closing zero, so 8 bytes go out and come back, and the string
      // comparison finds its end.
      storage.Write(data, sizeof data);
      storage.Seek(0);
      char back[sizeof data] = {};
      storage.Read(back, sizeof back);
      EXPECT_EQ(storage.Status, errNone);
      EXPECT_STREQ(back, "virtual");
    }
    EXPECT_TRUE(fs::is_empty(dir));
    fs::remove_all(PathOf("long"));
  }

  // TEMP is in turn too long, below a missing directory, a missing directory itself, and a file
  // instead of a directory. The error codes may differ, so only a nonzero one is required.
  for (const std::string& hostile :
       {std::string(kMaxPathLength, '/'), PathOf("missing/") + std::string(200, 'x'), PathOf("no/such/dir"),
        std::string("/proc/self/status")}) {
    SCOPED_TRACE(hostile.substr(0, 40));
    SetEnv("TEMP", hostile);
    TempFileStorage storage;
    EXPECT_EQ(storage.Status, errInit);
    EXPECT_NE(storage.ErrorInfo, 0);
    EXPECT_TRUE(storage.Name.empty());
  }
}

TEST_F(TempFileStorageTest, ATempTooLongForTheWholeNameMakesNoFileAnywhere) {
  // No cut: one would end inside TEMP (a file beside it) or inside the letters.
  const std::string base = PathOf("e");
  // With 13 characters to add, the first length is one over the limit, the second leaves room for
  // just part of the letters, and the third is too long before the name is added.
  for (const size_t length : {kMaxPathLength - 12, kMaxPathLength - 4, kMaxPathLength + 6}) {
    SCOPED_TRACE(length);
    const std::string dir = LongPath(base, length, length < kMaxPathLength);
    SetEnv("TEMP", dir);
    {
      TempFileStorage storage;
      EXPECT_EQ(storage.Status, errInit);
      EXPECT_EQ(storage.ErrorInfo, dosPathNotFound);
      EXPECT_EQ(storage.Handle, -1);
      EXPECT_TRUE(storage.Name.empty());
    }
    // Searches from the top of the scratch directory, because a shortened path could land beside
    // TEMP as well as in it.
    for (const auto& entry : fs::recursive_directory_iterator(Dir())) {
      EXPECT_TRUE(entry.is_directory()) << entry.path();
    }
    if (length < kMaxPathLength) {
      EXPECT_TRUE(fs::is_empty(dir));
    }
    fs::remove_all(base);
  }
}

TEST_F(TempFileStorageTest, VirtualMemoryOffMakesNoFile) {
  StorageUse.UseVirtualMemory = 0;
  TempFileStorage storage;
  EXPECT_EQ(storage.Status, errInit);
  // Zero sets a refusal by the settings apart from failures that carry a DOS code, such as
  // dosFileExists.
  EXPECT_EQ(storage.ErrorInfo, 0);
  EXPECT_TRUE(storage.Name.empty());
  EXPECT_EQ(storage.Handle, -1);
  EXPECT_TRUE(Files().empty());
}

// Global so that the test can still reach the storage after RunError has left the function that
// made it.
TempFileStorage* Parked = nullptr;

TEST_F(TempFileStorageTest, ARunTimeErrorStillDeletesTheFile) {
  const int code = RunForTest([] {
    Parked = new TempFileStorage();
    RunError(203);
  });
  EXPECT_NE(code, 0);
  ASSERT_NE(Parked, nullptr);
  ASSERT_FALSE(Parked->Name.empty());
  EXPECT_FALSE(fs::exists(Parked->Name));
  Parked->Done(true);  // the file is gone already
  Parked = nullptr;
}

// Tells the program in the child process where to write its file's name; the parent cannot see
// that process's memory.
std::string NameFile;
TempFileStorage* Terminated = nullptr;  // still reachable when the program ends

// A program that parks a temporary file and is then sent SIGTERM.
[[noreturn]] void TerminatedProgram() {
  char program[] = "qzlaby";
  char* argv[] = {program, nullptr};
  std::exit(RunProgram(1, argv, [] {
    Terminated = new TempFileStorage();
    // The unnamed stream closes at the end of this statement, so the name is on disk before the
    // signal is raised.
    std::ofstream(NameFile) << Terminated->Name;
    std::raise(SIGTERM);
    CheckTerminationSignal();
    Terminated->Done(true);
  }));
}

TEST_F(TempFileStorageTest, ATerminationSignalStillDeletesTheFile) {
  NameFile = PathOf("name.txt");
  // Expects an ordinary exit with code 128 + 15 = 143, not a process killed by the signal itself,
  // which would leave no chance to delete the file.
  EXPECT_EXIT(TerminatedProgram(), testing::ExitedWithCode(128 + SIGTERM), "");
  const std::string name = FileContent(NameFile);
  ASSERT_FALSE(name.empty());
  EXPECT_EQ(fs::path(name).parent_path(), Dir());
  EXPECT_FALSE(fs::exists(name));
}

}  // namespace

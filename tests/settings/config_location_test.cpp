// Where the configuration file lives: beside the program when its directory
// takes new files, else in the user's configuration directory, which a load
// reads first; and what odd files in either place give.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <string>

#include "platform/pc/config_directory.h"
#include "settings/config_location.h"
#include "settings/settings_fixture.h"
#include "support/long_path.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

bool Never(const std::string&) { return false; }

// A record that differs from the defaults in its window colour.
Bytes RecordWithWindowColor(uint8_t color) {
  Bytes bytes = DefaultRecordBytes();
  bytes[32] = color;
  bytes[33] = 0;
  return bytes;
}

class ConfigLocationTest : public SettingsTest {
 protected:
  void TearDown() override {
    ProgramDirectoryWritable = default_writable_;
    SettingsTest::TearDown();
  }
  // As after a system-wide install: the program's directory takes no new files.
  void ReadOnlyProgramDirectory() { ProgramDirectoryWritable = Never; }
  std::string Beside() const { return program.ConfigFile().string(); }
  std::string User() const { return program.UserConfigFile().string(); }
  bool (*default_writable_)(const std::string&) = ProgramDirectoryWritable;
};

TEST_F(ConfigLocationTest, BesideTheProgramWhenItsDirectoryIsWritable) {
  EXPECT_EQ(ConfigSaveName(), Beside());
  EXPECT_EQ(ConfigLoadNames(), std::vector<std::string>{Beside()});
  // Even with a file in the user's directory: the designed place wins.
  fs::create_directories(program.UserConfigFile().parent_path());
  WriteBytes(program.UserConfigFile(), RecordWithWindowColor(3));
  WriteBytes(program.ConfigFile(), RecordWithWindowColor(5));
  ResetSettings();
  LoadConfig();
  EXPECT_EQ(Settings.WindowColor, 5);
}

TEST_F(ConfigLocationTest, ElseInTheUsersDirectoryReadFirst) {
  ReadOnlyProgramDirectory();
  EXPECT_EQ(ConfigSaveName(), User());
  EXPECT_EQ(ConfigLoadNames(), (std::vector<std::string>{User(), Beside()}));
}

struct EnvCase {
  const char* name;
  const char* xdg;   // nullptr: unset
  const char* home;  // nullptr: unset
  const char* user;  // the user's file, "" for none
};

TEST_F(ConfigLocationTest, TheUsersDirectoryFollowsXdgConfigHomeThenHome) {
  ReadOnlyProgramDirectory();
  // With "/.config/qzlaby/qzlaby.CFG" it passes the system's limit by one.
  const std::string long_home = LongPath("", kMaxPathLength - 25, false);
  const EnvCase cases[] = {
      {"XDG set", "/srv/conf", "/home/anne", "/srv/conf/qzlaby/qzlaby.CFG"},
      {"XDG with a final slash", "/srv/conf/", "/home/anne", "/srv/conf/qzlaby/qzlaby.CFG"},
      {"XDG unset", nullptr, "/home/anne", "/home/anne/.config/qzlaby/qzlaby.CFG"},
      {"XDG empty", "", "/home/anne/", "/home/anne/.config/qzlaby/qzlaby.CFG"},
      {"XDG relative", "conf", "/home/anne", "/home/anne/.config/qzlaby/qzlaby.CFG"},
      {"neither", nullptr, nullptr, ""},
      {"HOME relative", nullptr, "anne", ""},
      {"too long for the system", nullptr, long_home.c_str(), ""},
  };
  for (const EnvCase& c : cases) {
    ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg), home("HOME", c.home);
    EXPECT_EQ(UserConfigFileName(), c.user) << c.name;
    // Without a user's file, saves stay beside the program (and fail there).
    EXPECT_EQ(ConfigSaveName(), *c.user != '\0' ? std::string(c.user) : Beside()) << c.name;
  }
}

// A system-wide install: the administrator's file beside the program serves
// until the user saves; the user's file, made with its directory at the first
// save, is read from then on; the file beside the program is never written.
TEST_F(ConfigLocationTest, ASystemWideInstallKeepsEachUsersSettings) {
  ReadOnlyProgramDirectory();
  const Bytes admin = RecordWithWindowColor(3);
  WriteBytes(program.ConfigFile(), admin);
  ResetSettings();
  LoadConfig();
  EXPECT_EQ(Settings.WindowColor, 3);

  ConfigRecord.Colors.Window = 9;
  SaveConfig();  // an error box would wait for a key the script never gives
  ASSERT_EQ(ReadBytes(program.UserConfigFile()), RecordWithWindowColor(9));
  EXPECT_EQ(ReadBytes(program.ConfigFile()), admin);
  struct stat st;
  ASSERT_EQ(stat(program.UserConfigFile().parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_FALSE(fs::exists(program.UserConfigFile().string() + "$"));

  // The next start.
  ResetSettings();
  LoadConfig();
  EXPECT_EQ(Settings.WindowColor, 9);
  // A damaged user's file: the administrator's again.
  WriteBytes(program.UserConfigFile(), Bytes(39, 1));
  ResetSettings();
  LoadConfig();
  EXPECT_EQ(Settings.WindowColor, 3);
}

TEST_F(ConfigLocationTest, AReallyReadOnlyProgramDirectorySendsTheSaveToTheUser) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into write-protected directories";
  fs::permissions(program.Dir, fs::perms::owner_read | fs::perms::owner_exec);
  // The user's directory lies inside the program's here: put it elsewhere.
  const ScratchFolder other("qzlaby-xdg");
  ScopedEnv xdg("XDG_CONFIG_HOME", other.path());
  ResetSettings();
  LoadConfig();
  ConfigRecord.Colors.Window = 9;
  SaveConfig();
  fs::permissions(program.Dir, fs::perms::owner_all);
  EXPECT_EQ(ReadBytes(other / "qzlaby" / "qzlaby.CFG"), RecordWithWindowColor(9));
  EXPECT_FALSE(fs::exists(program.ConfigFile()));
}

TEST(ConfigDirectory, MakeDirectoriesAndWritable) {
  const ScratchFolder scratch("qzlaby-dirs");
  ASSERT_FALSE(scratch.path().empty());
  const fs::path root = scratch.path();
  EXPECT_TRUE(MakeDirectories((root / "a/b/c/").string()));
  EXPECT_TRUE(fs::is_directory(root / "a/b/c"));
  EXPECT_TRUE(MakeDirectories((root / "a/b").string()));  // already there
  EXPECT_TRUE(DirectoryWritable((root / "a/b/c").string()));
  std::ofstream(root / "file") << "x";
  EXPECT_FALSE(MakeDirectories((root / "file/sub").string()));
  EXPECT_FALSE(MakeDirectories((root / "file").string()));
  EXPECT_FALSE(DirectoryWritable((root / "file").string()));
  EXPECT_FALSE(DirectoryWritable((root / "missing").string()));
  EXPECT_FALSE(MakeDirectories(""));
  if (geteuid() != 0) {
    fs::permissions(root / "a", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(DirectoryWritable((root / "a").string()));
    EXPECT_FALSE(MakeDirectories((root / "a/new").string()));
    fs::permissions(root / "a", fs::perms::owner_all);
  }
}

// Odd files where the configuration is read, beside the program and in the
// user's directory: each keeps the defaults (or, for the user's file, falls back
// to the one beside the program), never hangs and never crashes.
struct OddFile {
  const char* name;
  std::function<void(const fs::path&)> make;
};

std::vector<OddFile> OddFiles() {
  return {
      {"missing", [](const fs::path&) {}},
      {"empty", [](const fs::path& p) { WriteBytes(p, {}); }},
      {"a megabyte", [](const fs::path& p) { WriteBytes(p, Bytes(1 << 20, 1)); }},
      {"a directory", [](const fs::path& p) { fs::create_directory(p); }},
      {"a pipe nobody writes", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
      {"a link to itself", [](const fs::path& p) { fs::create_symlink(p, p); }},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"a link to /dev/null", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }},
      {"unreadable",
       [](const fs::path& p) {
         WriteBytes(p, RecordWithWindowColor(3));
         fs::permissions(p, fs::perms::none);
       }},
  };
}

TEST_F(ConfigLocationTest, OddFilesBesideTheProgramKeepTheDefaults) {
  const Bytes defaults = DefaultRecordBytes();
  for (const OddFile& odd : OddFiles()) {
    SCOPED_TRACE(odd.name);
    std::error_code ignored;
    fs::remove_all(program.ConfigFile(), ignored);
    odd.make(program.ConfigFile());
    ResetSettings();
    LoadConfig();
    // Root reads a file whatever its permissions.
    const bool read_anyway = std::string(odd.name) == "unreadable" && geteuid() == 0;
    EXPECT_EQ(Settings.WindowColor, read_anyway ? 3 : 7);
    if (!read_anyway) {
      EXPECT_EQ(RecordBytes(), defaults);
    }
    fs::remove_all(program.ConfigFile(), ignored);
  }
}

TEST_F(ConfigLocationTest, OddFilesInTheUsersDirectoryFallBackToTheFileBesideTheProgram) {
  ReadOnlyProgramDirectory();
  WriteBytes(program.ConfigFile(), RecordWithWindowColor(5));
  fs::create_directories(program.UserConfigFile().parent_path());
  for (const OddFile& odd : OddFiles()) {
    SCOPED_TRACE(odd.name);
    std::error_code ignored;
    fs::remove_all(program.UserConfigFile(), ignored);
    odd.make(program.UserConfigFile());
    ResetSettings();
    LoadConfig();
    const bool read_anyway = std::string(odd.name) == "unreadable" && geteuid() == 0;
    EXPECT_EQ(Settings.WindowColor, read_anyway ? 3 : 5);
    fs::remove_all(program.UserConfigFile(), ignored);
  }
}

// Random bytes in the user's file are a record like any other.
TEST_F(ConfigLocationTest, RandomFortyByteUserFilesLoad) {
  ReadOnlyProgramDirectory();
  fs::create_directories(program.UserConfigFile().parent_path());
  std::mt19937 random(17);
  for (int round = 0; round < 50; ++round) {
    Bytes file(40);
    for (uint8_t& byte : file) byte = uint8_t(random());
    WriteBytes(program.UserConfigFile(), file);
    ResetSettings();
    LoadConfig();
    ASSERT_EQ(RecordBytes(), file) << round;
    EXPECT_LE(Settings.MouseCursor, 2) << round;
  }
}

}  // namespace

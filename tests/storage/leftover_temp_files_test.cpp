// What a game ended by force leaves in TEMP, and what a later start takes away:
// its own files that no running game holds, and nothing else.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "storage/temp_file_storage.h"
#include "storage_fixture.h"
#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;
using LeftoverTempFilesTest = StorageTest;

// What the settings dialog parks in TEMP when nothing else can hold it.
constexpr uint32_t kParkedBytes = 76044;

// A game that parks a screen copy in TEMP, tells the test the file's name and
// waits; let go, it ends as a game does, with Done.
int ParkingGame(ChildProcess& self) {
  auto* storage = new TempFileStorage();
  if (storage->Status != errNone) return 1;
  const std::vector<uint8_t> image = PseudoRandomBytes(kParkedBytes, 7);
  for (uint32_t half : {0u, kParkedBytes / 2}) storage->Write(image.data() + half, kParkedBytes / 2);
  if (storage->Status != errNone) return 2;
  self.Ready(storage->Name);
  if (!self.WaitForGo()) return 3;
  storage->Done(true);
  return 0;
}

TEST_F(LeftoverTempFilesTest, AGameKilledWithAFileInTempLeavesItAndTheNextStartRemovesIt) {
  std::string name;
  {
    ChildProcess game(ParkingGame);
    const std::optional<std::string> parked = game.WaitReady();
    ASSERT_TRUE(parked.has_value());
    name = *parked;
    game.Kill(SIGKILL);
    EXPECT_EQ(game.Wait(), 128 + SIGKILL);
  }
  EXPECT_EQ(fs::path(name).parent_path(), Dir());
  ASSERT_TRUE(fs::exists(name)) << "nothing of the game ran after SIGKILL";
  EXPECT_EQ(fs::file_size(name), kParkedBytes);
  EXPECT_EQ(RemoveLeftoverTempFiles(), 1);
  EXPECT_TRUE(Files().empty());
}

TEST_F(LeftoverTempFilesTest, TheFilesOfRunningGamesStay) {
  ChildProcess game(ParkingGame);
  const std::optional<std::string> parked = game.WaitReady();
  ASSERT_TRUE(parked.has_value());
  TempFileStorage own;  // this program's, open too
  ASSERT_EQ(own.Status, errNone);
  EXPECT_EQ(RemoveLeftoverTempFiles(), 0);
  EXPECT_TRUE(fs::exists(*parked));
  EXPECT_EQ(fs::file_size(*parked), kParkedBytes);
  EXPECT_TRUE(fs::exists(own.Name));
  game.Go();
  EXPECT_EQ(game.Wait(), 0);
  EXPECT_FALSE(fs::exists(*parked)) << "the game's own Done took it";
}

TEST_F(LeftoverTempFilesTest, NothingElseInTempIsTouched) {
  const auto make = [this](const std::string& name) { std::ofstream(PathOf(name)) << "not the game's"; };
  make("AAAAAAAF.$$$");  // the one file left by a game
  const std::vector<std::string> foreign = {"README.$$$", "AAAAAAAQ.$$$", "aaaaaaaa.$$$", "AAAAAAAA.tmp",
                                            "AAAAAAA.$$$", "AAAAAAAAA.$$$", "AAAAAAAA.$$$.bak", "AAAAAAAA.$$"};
  for (const std::string& name : foreign) make(name);
  fs::create_directory(PathOf("elsewhere"));
  const std::string victim = PathOf("elsewhere/PPPPPPPP.$$$");
  std::ofstream(victim) << "precious";
  fs::create_symlink(victim, PathOf("AAAAAAAB.$$$"));
  fs::create_directory(PathOf("AAAAAAAC.$$$"));
  std::ofstream(PathOf("AAAAAAAC.$$$/inside")) << "kept";
  ASSERT_EQ(mkfifo(PathOf("AAAAAAAD.$$$").c_str(), 0600), 0);
  const bool root = geteuid() == 0;
  if (root) {
    make("AAAAAAAE.$$$");
    ASSERT_EQ(chown(PathOf("AAAAAAAE.$$$").c_str(), 65534, 65534), 0);
  }

  EXPECT_EQ(RemoveLeftoverTempFiles(), 1);
  EXPECT_FALSE(fs::exists(PathOf("AAAAAAAF.$$$")));
  for (const std::string& name : foreign) EXPECT_TRUE(fs::exists(PathOf(name))) << name;
  EXPECT_TRUE(fs::is_symlink(PathOf("AAAAAAAB.$$$")));
  EXPECT_TRUE(fs::exists(victim));
  EXPECT_TRUE(fs::exists(PathOf("AAAAAAAC.$$$/inside")));
  EXPECT_TRUE(fs::is_fifo(PathOf("AAAAAAAD.$$$")));
  if (root) {
    EXPECT_TRUE(fs::exists(PathOf("AAAAAAAE.$$$"))) << "another user's";
  }
}

}  // namespace

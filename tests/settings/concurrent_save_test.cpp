// Several games running at once on one configuration file: two saving as fast as
// they can while a third starts again and again and the test reads the file.
#include <poll.h>
#include <sys/mman.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "settings/settings_fixture.h"
#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSaves = 100;
constexpr size_t kSpeedOffset = 5;  // the saver speed's two bytes in the file

// What the games share with the test: the saver speed of the record put in place
// last, noted by the saving game just before it puts its file in place.
struct Shared {
  std::atomic<uint16_t> LastPutInPlace;
};
Shared* shared = nullptr;

void NoteTheReplace() { shared->LastPutInPlace = ConfigRecord.SaverSpeed; }

// Save i of game g holds the saver speed 1000 * g + i; the file the test starts
// with holds 1.
uint16_t SpeedOf(int game, int save) { return static_cast<uint16_t>(1000 * game + save); }

class ConcurrentSaveTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    void* memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    shared = new (memory) Shared{};
  }
  void TearDown() override {
    if (shared != nullptr) munmap(shared, sizeof(Shared));
    shared = nullptr;
    SettingsTest::TearDown();
  }

  // The record with the saver speed as the only change from the defaults.
  Bytes WithSpeed(uint16_t speed) {
    Bytes bytes = base_;
    bytes[kSpeedOffset] = uint8_t(speed);
    bytes[kSpeedOffset + 1] = uint8_t(speed >> 8);
    return bytes;
  }

  Bytes base_ = DefaultRecordBytes();
};

// A game that saves kSaves times as soon as it is let go; its exit code is the
// number of saves that showed the error box.
int SavingGame(ChildProcess& self, int game) {
  ResetSettings();
  CaptureConfig();
  BeforeConfigReplace = NoteTheReplace;
  self.Ready();
  if (!self.WaitForGo()) return 100;
  int failed = 0;
  for (int save = 0; save < kSaves; ++save) {
    ConfigRecord.SaverSpeed = SpeedOf(game, save);
    try {
      SaveConfig();  // an error box would wait for a key the script does not have
    } catch (const std::exception&) {
      ++failed;
    }
  }
  return failed;
}

// A game started kSaves times meanwhile; its exit code is the number of starts
// that did not find a whole record of one of the saves (or of the first file).
int StartingGame(ChildProcess& self) {
  self.Ready();
  if (!self.WaitForGo()) return 100;
  int wrong = 0;
  for (int start = 0; start < kSaves; ++start) {
    ResetSettings();
    LoadConfig();
    const uint16_t speed = Settings.SaverSpeed;
    const bool known = speed == 1 || (speed >= SpeedOf(1, 0) && speed < SpeedOf(1, kSaves)) ||
                       (speed >= SpeedOf(2, 0) && speed < SpeedOf(2, kSaves));
    wrong += !known;
  }
  return wrong;
}

TEST_F(ConcurrentSaveTest, TwoGamesSavingAtOnceAllSucceedAReaderSeesWholeRecordsAndTheLastSaveWins) {
  WriteBytes(program.ConfigFile(), WithSpeed(1));
  // As text: GCC 12 at -O3 takes a set of byte vectors' comparison for an overread.
  const auto text = [](const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); };
  std::set<std::string> known = {text(WithSpeed(1))};
  for (int game = 1; game <= 2; ++game)
    for (int save = 0; save < kSaves; ++save) known.insert(text(WithSpeed(SpeedOf(game, save))));

  std::vector<std::unique_ptr<ChildProcess>> games;
  for (int game = 1; game <= 2; ++game)
    games.push_back(std::make_unique<ChildProcess>([game](ChildProcess& self) { return SavingGame(self, game); }));
  games.push_back(std::make_unique<ChildProcess>(StartingGame));
  for (auto& child : games) {
    ASSERT_TRUE(child->Started());
    ASSERT_TRUE(child->WaitReady().has_value());
  }
  for (auto& child : games) child->Go();

  // The test reads the file for as long as the games run.
  int reads = 0, wrong_reads = 0;
  Bytes wrong;
  while (!games[0]->Ended() || !games[1]->Ended() || !games[2]->Ended()) {
    const Bytes file = ReadBytes(program.ConfigFile());
    ++reads;
    if (known.count(text(file)) == 0) {
      ++wrong_reads;
      wrong = file;
    }
  }
  EXPECT_EQ(games[0]->Wait(), 0) << "saves of the first game that showed the error box";
  EXPECT_EQ(games[1]->Wait(), 0) << "saves of the second game that showed the error box";
  EXPECT_EQ(games[2]->Wait(), 0) << "starts that took the defaults or a damaged record";
  EXPECT_GT(reads, 0);
  EXPECT_EQ(wrong_reads, 0) << "the last of them had " << wrong.size() << " bytes";

  const uint16_t last = shared->LastPutInPlace;
  EXPECT_TRUE(last == SpeedOf(1, kSaves - 1) || last == SpeedOf(2, kSaves - 1)) << last;
  EXPECT_EQ(ReadBytes(program.ConfigFile()), WithSpeed(last)) << "the save put in place last";
  for (const auto& entry : fs::directory_iterator(program.Dir))
    EXPECT_EQ(entry.path().filename().string().find("qzlaby.CF$"), std::string::npos) << entry.path();
  ResetSettings();
  LoadConfig();
  EXPECT_EQ(Settings.SaverSpeed, last);
}

// A game killed in the middle of its save leaves its new file; the next start of
// another game takes it away, but never the new file of a save still going on.
TEST_F(ConcurrentSaveTest, AStartRemovesTheNewFileOfAKilledSaveButNotOfARunningOne) {
  WriteBytes(program.ConfigFile(), WithSpeed(1));
  const auto saving = [](ChildProcess& self) {
    ResetSettings();
    CaptureConfig();
    ConfigRecord.SaverSpeed = 7;
    static ChildProcess* me = nullptr;
    me = &self;
    BeforeConfigReplace = [] {
      me->Ready();
      me->WaitForGo();
    };
    SaveConfig();
    return 0;
  };
  const auto new_files = [this] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(program.Dir))
      if (entry.path().filename().string().rfind("qzlaby.CF$", 0) == 0) names.push_back(entry.path().string());
    return names;
  };

  {
    ChildProcess killed(saving);
    ASSERT_TRUE(killed.WaitReady().has_value());
    killed.Kill(SIGKILL);
    EXPECT_EQ(killed.Wait(), 128 + SIGKILL);
  }
  ASSERT_EQ(new_files().size(), 1u);
  EXPECT_EQ(ReadBytes(new_files()[0]), WithSpeed(7)) << "complete, but never put in place";

  ChildProcess running(saving);
  ASSERT_TRUE(running.WaitReady().has_value());
  ResetSettings();
  LoadConfig();
  EXPECT_EQ(Settings.SaverSpeed, 1) << "the old file until the save is done";
  const std::vector<std::string> left = new_files();
  ASSERT_EQ(left.size(), 1u) << "the killed save's file went, the running save's stayed";
  EXPECT_NE(left[0].find(std::to_string(running.Pid())), std::string::npos) << left[0];
  running.Go();
  EXPECT_EQ(running.Wait(), 0);
  EXPECT_EQ(ReadBytes(program.ConfigFile()), WithSpeed(7));
  EXPECT_TRUE(new_files().empty());
}

// Whether the process waits for a lock another holds, as the kernel lists them.
bool WaitsForALock(pid_t pid) {
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream fields(line);
    std::string number, arrow, kind, advisory, access, holder;
    fields >> number >> arrow >> kind >> advisory >> access >> holder;
    if (arrow == "->" && holder == std::to_string(pid)) return true;
  }
  return false;
}

// A save begun while another is under way waits for it, then puts its own file in
// place: the save made last is the one that stays.
TEST_F(ConcurrentSaveTest, ASaveBegunWhileAnotherIsUnderWayWaitsAndWins) {
  WriteBytes(program.ConfigFile(), WithSpeed(1));
  ChildProcess first([](ChildProcess& self) {
    ResetSettings();
    CaptureConfig();
    ConfigRecord.SaverSpeed = 7;
    static ChildProcess* me = nullptr;
    me = &self;
    BeforeConfigReplace = [] {  // its new file is complete, not yet in place
      me->Ready();
      me->WaitForGo();
    };
    SaveConfig();
    return 0;
  });
  ASSERT_TRUE(first.WaitReady().has_value());
  ChildProcess second([](ChildProcess& self) {
    ResetSettings();
    CaptureConfig();
    ConfigRecord.SaverSpeed = 8;
    self.Ready();
    SaveConfig();
    return 0;
  });
  ASSERT_TRUE(second.WaitReady().has_value());
  // Until the second save either waits for the first or is done.
  for (int pause = 0; pause < ChildProcess::kPatienceMs && !second.Ended() && !WaitsForALock(second.Pid()); ++pause)
    poll(nullptr, 0, 1);
  EXPECT_FALSE(second.Ended()) << "the second save did not wait for the first";
  EXPECT_EQ(ReadBytes(program.ConfigFile()), WithSpeed(1));
  first.Go();
  EXPECT_EQ(first.Wait(), 0);
  EXPECT_EQ(second.Wait(), 0);
  EXPECT_EQ(ReadBytes(program.ConfigFile()), WithSpeed(8)) << "the save begun last";
  EXPECT_TRUE(program.NewFiles().empty());
}

}  // namespace

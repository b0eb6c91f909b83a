#include "support/headless_fixture.h"

#include <unistd.h>

#include <filesystem>

#include "platform/display.h"
#include "platform/pc/bios_keyboard.h"
#include "platform/pc/clock.h"
#include "platform/pc/dos.h"
#include "platform/pc/ems.h"
#include "platform/pc/heap.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/random.h"
#include "platform/graphics/screen.h"
#include "platform/pc/speaker.h"
#include "platform/pc/xms.h"
#include "settings/record/settings_record.h"
#include "support/color_count.h"
#include "support/snapshot_folder.h"

namespace {

// Each test process gets a program directory of its own, with links to the data
// files of the build, so that a configuration saved by one test is seen by no
// other test program running beside it.
class TestProgramDirectory {
 public:
  TestProgramDirectory() {
    namespace fs = std::filesystem;
    path_ = fs::temp_directory_path() / ("qzlaby-test-" + std::to_string(getpid()));
    fs::remove_all(path_);
    fs::create_directories(path_);
    for (const char* name : {"STDICONS.QZI", "qzlaby.HLP"}) {
      std::error_code ignored;
      fs::create_symlink(fs::path(BUILD_DIR) / name, path_ / name, ignored);
    }
  }
  ~TestProgramDirectory() {
    std::error_code ignored;
    if (owner_ == getpid()) std::filesystem::remove_all(path_, ignored);
  }
  std::string Program() const { return (path_ / "qzlaby").string(); }
  // Takes away the configuration and options files an earlier test saved, and
  // the maze it left in progress.
  void Clear() const {
    std::error_code ignored;
    std::filesystem::remove(path_ / "qzlaby.CFG", ignored);
    std::filesystem::remove(path_ / "qzlaby.OPT", ignored);
    std::filesystem::remove(path_ / "qzlaby.SAV", ignored);
  }

 private:
  std::filesystem::path path_;
  pid_t owner_ = getpid();
};

}  // namespace

void ResetPlatform() {
  // A test that chose its own program path keeps it.
  static const TestProgramDirectory program_directory;
  static const std::string binary = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string program = program_directory.Program();
  if (ProgramPath() == binary || ProgramPath() == program) {
    SetProgramPath(program);
    program_directory.Clear();
  }
  CloseGraph();
  GraphResult();
  SetIdleHook(nullptr);
  SetDisplayStatus("");
  UseVirtualClock();
  TheHeadlessDisplay().Reset();
  BiosClearKeys();
  ResetMouseDriver();
  SetRandomHook(nullptr);
  SetRandSeed(1);
  SetHeapSize(kDefaultHeapSize);
  ConfigureEms(EmsConfig{});
  ConfigureXms(XmsConfig{});
  EnableSpeakerAudio(false);
  NoSound();
  ClearToneLog();
  ResetSettings();
  SetInputRepeatDelay(kDefaultInputRepeatMs);
}

void HeadlessTest::SetUp() {
  ResetPlatform();
  int driver = InstallUserDriver("HEADLESS", nullptr);
  // Asked here and not in a constructor, so that a derived class's override takes effect.
  int mode = Mode();
  InitGraph(driver, mode, "");
  ASSERT_EQ(GraphResult(), grOk);
}

void HeadlessTest::TearDown() { ResetPlatform(); }

uint8_t HeadlessTest::Pixel(int x, int y) const { return TheScreen().Pixel(x, y); }

int HeadlessTest::CountColor(int x1, int y1, int x2, int y2, uint8_t color) const {
  return ColorCount(x1, y1, x2, y2, color);
}

std::string HeadlessTest::Snapshot(const std::string& name) const {
  const std::string path = SnapshotPath(name + ".png");
  EXPECT_TRUE(Headless()->SaveSnapshot(path)) << path;
  return path;
}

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
#include "settings/settings_record.h"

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
  // Takes away the configuration file an earlier test saved.
  void Clear() const {
    std::error_code ignored;
    std::filesystem::remove(path_ / "qzlaby.CFG", ignored);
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
  SetHeapSize(DefaultHeapSize);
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
  int mode = Mode();
  InitGraph(driver, mode, "");
  ASSERT_EQ(GraphResult(), grOk);
}

void HeadlessTest::TearDown() { ResetPlatform(); }

uint8_t HeadlessTest::Pixel(int x, int y) const { return TheScreen().Pixel(x, y); }

int HeadlessTest::CountColor(int x1, int y1, int x2, int y2, uint8_t color) const {
  const Screen& screen = TheScreen();
  int count = 0;
  for (int y = std::max(0, y1); y <= std::min(y2, screen.Height() - 1); ++y)
    for (int x = std::max(0, x1); x <= std::min(x2, screen.Width() - 1); ++x) count += screen.Pixel(x, y) == color;
  return count;
}

std::string HeadlessTest::Snapshot(const std::string& name) const {
  std::filesystem::create_directories(SNAPSHOT_DIR);
  const std::string path = std::string(SNAPSHOT_DIR) + "/" + name + ".png";
  EXPECT_TRUE(Headless()->SaveSnapshot(path)) << path;
  return path;
}

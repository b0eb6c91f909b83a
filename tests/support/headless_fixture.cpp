#include "support/headless_fixture.h"

#include <filesystem>

#include "platform/bios_keyboard.h"
#include "platform/clock.h"
#include "platform/ems.h"
#include "platform/heap.h"
#include "platform/mouse_driver.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/speaker.h"
#include "platform/xms.h"
#include "settings/settings_record.h"

void ResetPlatform() {
  CloseGraph();
  GraphResult();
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

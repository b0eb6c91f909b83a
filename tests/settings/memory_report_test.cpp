// The memory report: its lines and bars for each kind of memory, and its buttons.
#include "settings/memory_report.h"

#include <cstdlib>

#include "app/application.h"
#include "platform/pc/dos.h"
#include "platform/pc/ems.h"
#include "platform/pc/heap.h"
#include "platform/pc/xms.h"
#include "settings/dialog_fixture.h"

namespace {

class MemoryReportTest : public SettingsDialogTest {
 protected:
  void SetUp() override {
    SettingsDialogTest::SetUp();
    const char* temp = std::getenv("TEMP");
    if (temp != nullptr) saved_temp_ = temp;
    had_temp_ = temp != nullptr;
    setenv("TEMP", program.Dir.c_str(), 1);
  }
  void TearDown() override {
    if (had_temp_) setenv("TEMP", saved_temp_.c_str(), 1);
    else unsetenv("TEMP");
    SettingsDialogTest::TearDown();
  }
  // Builds the report, describes it and takes it down again.
  std::vector<std::string> Report(uint16_t help_context = 0) {
    auto* report = new MemoryReport(help_context);
    std::vector<std::string> lines = Describe(report);
    title_ = StrView(report->Title);
    report->Done(true);
    return lines;
  }
  // The free heap made exactly this many bytes when the report counts it (its title
  // is the one block it takes first).
  void LeaveFreeHeap(uint32_t bytes) {
    SetHeapSize(HeapUsed() + bytes + uint32_t(("Ressources mémoires utilisées"_cp).size() + 1));
  }
  std::string DiskLine() {
    uint64_t size = 0, free = 0;
    EXPECT_TRUE(DiskSpace(program.Dir.string(), size, free));
    const uint64_t total = size / 1048576, used = total - free / 1048576;
    return "Text 8,130 40x2 c0 " + FromCp437(VirtualMemoryLine(program.Dir.string(), used, total, 40));
  }
  std::string title_;
  std::string saved_temp_;
  bool had_temp_ = false;
};

TEST_F(MemoryReportTest, EveryKindPresent) {
  ConfigureEms({true, 128});
  int16_t handle = 0;
  ASSERT_EQ(EmsAllocate(64, handle), 0);
  ConfigureXms({true, 4096});
  LeaveFreeHeap(200 * 1024 + 100);
  const std::vector<std::string> lines = Report();
  EXPECT_EQ(title_, "Ressources mémoires utilisées"_cp);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "Text 8,10 40x1 c0 Mémoire conventionnelle : 440/640 Ko");
  EXPECT_EQ(lines[1], "Bar 4,20 320x20 440/640");
  EXPECT_EQ(lines[2], "Text 8,50 40x1 c0 Extension mémoire EMS : 1024/2048 Ko");
  EXPECT_EQ(lines[3], "Bar 4,60 320x20 64/128");
  EXPECT_EQ(lines[4], "Text 8,90 40x1 c0 Mémoire étendue XMS : 0/4096 Ko");
  EXPECT_EQ(lines[5], "Bar 4,100 320x20 0/4096");
  EXPECT_EQ(lines[6], DiskLine());
  EXPECT_EQ(lines[7].substr(0, 10), "Bar 4,140 ");
  EXPECT_EQ(lines[8], "Button 122,174 80x24 Ok 10");
}

TEST_F(MemoryReportTest, NoEmsAndNoXmsGiveTwoGreyLines) {
  ConfigureEms({false});
  ConfigureXms({false});
  const std::vector<std::string> lines = Report();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[2], "Text 8,60 40x1 c8 Pas d'extension mémoire EMS.");
  EXPECT_EQ(lines[3], "Text 8,100 40x1 c8 Pas de gestionnaire de mémoire étendue XMS.");
  EXPECT_EQ(lines[1].substr(0, 9), "Bar 4,20 ");
  EXPECT_EQ(lines[5].substr(0, 10), "Bar 4,140 ");
}

TEST_F(MemoryReportTest, ATemporaryDirectoryThatCannotBeMeasuredHasNoVirtualMemory) {
  setenv("TEMP", (program.Dir / "absent").c_str(), 1);
  const std::vector<std::string> lines = Report();
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[6], "Text 8,140 40x1 c8 Pas de mémoire virtuelle sur disque.");
}

TEST_F(MemoryReportTest, WithoutTempTheTemporaryFilesDirectoryIsShown) {
  unsetenv("TEMP");
  const char* tmpdir = std::getenv("TMPDIR");
  const std::string directory = tmpdir != nullptr && *tmpdir != 0 ? tmpdir : "/tmp";
  const std::vector<std::string> lines = Report();
  uint64_t size = 0, free = 0;
  ASSERT_TRUE(DiskSpace(directory, size, free));
  const uint64_t total = size / 1048576, used = total - free / 1048576;
  EXPECT_EQ(lines[6], "Text 8,130 40x2 c0 " + FromCp437(VirtualMemoryLine(directory, used, total, 40)));
}

TEST_F(MemoryReportTest, BarsBeyondSixteenBitsAreScaled) {
  ConfigureXms({true, 65535});
  uint16_t handle = 0;
  ASSERT_EQ(XmsAllocate(16384, handle), 1);
  const std::vector<std::string> lines = Report();
  EXPECT_EQ(lines[4], "Text 8,90 40x1 c0 Mémoire étendue XMS : 16384/65535 Ko");
  EXPECT_EQ(lines[5], "Bar 4,100 320x20 5461/21845");  // divided by 3
}

TEST_F(MemoryReportTest, TheBarStandsAtTheShareUsed) {
  LeaveFreeHeap(200 * 1024 + 100);
  auto* report = new MemoryReport(0);
  ProgressBar* bar = nullptr;
  for (View* view = report->First; view != nullptr && bar == nullptr; view = view->Next)
    bar = dynamic_cast<ProgressBar*>(view);
  ASSERT_NE(bar, nullptr);
  report->Draw();
  EXPECT_EQ(bar->PercentText, "69%");
  report->Done(true);
}

TEST_F(MemoryReportTest, AHelpContextAddsAide) {
  const std::vector<std::string> lines = Report(10);
  EXPECT_EQ(lines[lines.size() - 2], "Button 85,174 80x24 Ok 10");
  EXPECT_EQ(lines.back(), "Button 175,174 80x24 Aide 5");
}

TEST_F(MemoryReportTest, RunsUntilOkOrEsc) {
  for (uint16_t key : {kbEnter, kbEsc}) {
    OnTop<MemoryReport>([](MemoryReport* report) {
      EXPECT_EQ(report->Width, 346);  // its 40-column lines widen it past the nominal 341
      EXPECT_EQ(report->OriginX, (639 - 341) / 2);
      EXPECT_EQ(report->OriginY, (479 - 238) / 2);
      Headless()->SaveSnapshot(SNAPSHOT_DIR "/memory_report.png");
    });
    Display().Key(key);
    EXPECT_EQ(ExecView(new MemoryReport(0), nullptr), key == kbEnter ? cmdOk : cmdCancel);
    EXPECT_EQ(ModalStack, nullptr);
  }
}

struct LineCase {
  std::string Directory;
  uint64_t Used, Total;
  std::string Line;
};

TEST(VirtualMemoryLine, TheDirectoryIsShortenedAtItsStartToFit) {
  const LineCase cases[] = {
      {"/tmp", 12, 345, "Mémoire virtuelle sur /tmp: 12/345 Mo"},
      {"/", 0, 1, "Mémoire virtuelle sur /: 0/1 Mo"},
      {"/var/tmp/labyrinthe", 1, 2, "Mémoire virtuelle sur ...yrinthe: 1/2 Mo"},
      {"/var/tmp/labyrinthe", 12, 4567, "Mémoire virtuelle sur ...the: 12/4567 Mo"},
      {"/var/tmp/labyrinthe", 1234, 45678, "Mémoire virtuelle: 1234/45678 Mo"},
      {"/var/tmp", 180220, 258019, "Mémoire virtuelle: 180220/258019 Mo"},
      {"/a", 123456789012, 123456789012, "Mémoire virtuelle: 123456789012/123456789012 Mo"},
  };
  for (const LineCase& c : cases) {
    const std::string line = VirtualMemoryLine(c.Directory, c.Used, c.Total, 40);
    EXPECT_EQ(FromCp437(line), c.Line);
    if (c.Line.find("...") != std::string::npos) {
      EXPECT_EQ(line.size(), 40u);
    }
  }
}

}  // namespace

// The memory report: its lines and bars for each kind of memory, and its buttons.
#include "settings/memory_report.h"

#include <sys/statvfs.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/application.h"
#include "platform/pc/dos.h"
#include "platform/pc/ems.h"
#include "platform/pc/heap.h"
#include "platform/pc/xms.h"
#include "settings/dialog_fixture.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"
#include "support/snapshot_folder.h"

namespace {

namespace fs = std::filesystem;

// A disk as df counts it, in whole megabytes: "Used" (every block less the free
// ones) out of "Used" plus "Avail" (what the user may still fill); the blocks kept
// for the system count in neither.
struct DiskFigures {
  uint64_t Used = 0, Total = 0;
  bool operator==(const DiskFigures&) const = default;
};

DiskFigures MeasureDisk(const std::string& directory) {
  struct statvfs st {};
  EXPECT_EQ(statvfs(directory.c_str(), &st), 0) << directory;
  const uint64_t used = uint64_t{st.f_blocks - st.f_bfree} * st.f_frsize;
  const uint64_t avail = uint64_t{st.f_bavail} * st.f_frsize;
  const uint64_t total = (used + avail) / 1048576;
  return {total - avail / 1048576, total};
}

std::string Figures(const DiskFigures& disk) {
  return std::to_string(disk.Used) + "/" + std::to_string(disk.Total) + " Mo";
}

// The disk's bar: its figures divided down to 16 bits as every bar's are.
std::string DiskBar(const DiskFigures& disk) {
  const uint64_t divisor = disk.Total > 32767 ? disk.Total / 32767 + 1 : 1;
  return "Bar 4,140 320x20 " + std::to_string(disk.Used / divisor) + "/" + std::to_string(disk.Total / divisor);
}

// The mount point df names for the directory: the longest mount point in the
// mount table that holds it. Where none does, as in a chroot (its root is no mount
// point, and what is mounted outside it is not listed), the directory's disk is
// the root of the file system as the program sees it.
std::string MountOf(const std::string& directory) {
  const std::string path = fs::canonical(directory).string();
  std::ifstream mounts("/proc/self/mountinfo");
  std::string line, best;
  while (std::getline(mounts, line)) {
    std::istringstream fields(line);
    std::string id, parent, device, root, point;
    fields >> id >> parent >> device >> root >> point;
    const bool holds = point == "/" || path == point || path.rfind(point + "/", 0) == 0;
    if (holds && point.size() > best.size()) best = point;
  }
  return best.empty() ? "/" : best;
}

constexpr const char* kDiskText = "Text 8,130 40x2 c0 Mémoire virtuelle sur ";

// What the one row that shows (the bar covers the second) leaves to the place
// between "Mémoire virtuelle sur " and ": " + the figures.
size_t PlaceRoom(const DiskFigures& disk) {
  const size_t fixed = 22 + 2 + Figures(disk).size();
  return fixed < 40 ? 40 - fixed : 0;
}

// The place as the row shows it: the directory whole where it fits the room, else
// "..." and its end, else as many dots as there is room for.
std::string ShownPlace(const std::string& name, size_t room) {
  const std::string place = ToCp437(name);
  if (place.size() <= room) return name;
  if (room > 3) return "..." + FromCp437(place.substr(place.size() - (room - 3)));
  return std::string("...").substr(0, room);
}

class MemoryReportTest : public SettingsDialogTest {
 protected:
  void SetUp() override {
    SettingsDialogTest::SetUp();
    temp_.emplace("TEMP", program.Dir.string());
  }
  void TearDown() override {
    temp_.reset();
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
  // Builds the report while the disk of directory stays as it is (other tests write
  // to it meanwhile), and gives its figures.
  std::vector<std::string> ReportOnASteadyDisk(const std::string& directory, DiskFigures& disk) {
    for (int attempt = 0; attempt < 20; ++attempt) {
      disk = MeasureDisk(directory);
      std::vector<std::string> lines = Report();
      if (MeasureDisk(directory) == disk) return lines;
    }
    ADD_FAILURE() << "the disk kept changing";
    return {};
  }
  std::string title_;
  std::optional<ScopedEnv> temp_;
};

TEST_F(MemoryReportTest, EveryKindPresent) {
  ConfigureEms({true, 128});
  int16_t handle = 0;
  ASSERT_EQ(EmsAllocate(64, handle), 0);
  ConfigureXms({true, 4096});
  LeaveFreeHeap(200 * 1024 + 100);
  DiskFigures disk;
  const std::vector<std::string> lines = ReportOnASteadyDisk(program.Dir.string(), disk);
  EXPECT_EQ(title_, "Ressources mémoires utilisées"_cp);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "Text 8,10 40x1 c0 Mémoire conventionnelle : 440/640 Ko");
  EXPECT_EQ(lines[1], "Bar 4,20 320x20 440/640");
  EXPECT_EQ(lines[2], "Text 8,50 40x1 c0 Extension mémoire EMS : 1024/2048 Ko");
  EXPECT_EQ(lines[3], "Bar 4,60 320x20 64/128");
  EXPECT_EQ(lines[4], "Text 8,90 40x1 c0 Mémoire étendue XMS : 0/4096 Ko");
  EXPECT_EQ(lines[5], "Bar 4,100 320x20 0/4096");
  // The disk is named by its mount point, not by the 27-character directory.
  const std::string mount = MountOf(program.Dir.string());
  EXPECT_EQ(lines[6], kDiskText + ShownPlace(mount, PlaceRoom(disk)) + ": " + Figures(disk));
  EXPECT_EQ(lines[6].find(program.Dir.filename().string()), std::string::npos);
  EXPECT_EQ(lines[7], DiskBar(disk));
  EXPECT_EQ(lines[8], "Button 122,174 80x24 Ok 10");
}

TEST_F(MemoryReportTest, NoEmsAndNoXmsGiveTwoGreyLines) {
  ConfigureEms({false});
  ConfigureXms({false});
  LeaveFreeHeap(320 * 1024);
  DiskFigures disk;
  const std::vector<std::string> lines = ReportOnASteadyDisk(program.Dir.string(), disk);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "Text 8,10 40x1 c0 Mémoire conventionnelle : 320/640 Ko");
  EXPECT_EQ(lines[1], "Bar 4,20 320x20 320/640");
  EXPECT_EQ(lines[2], "Text 8,60 40x1 c8 Pas d'extension mémoire EMS.");
  EXPECT_EQ(lines[3], "Text 8,100 40x1 c8 Pas de gestionnaire de mémoire étendue XMS.");
  EXPECT_EQ(lines[4].substr(0, std::string(kDiskText).size()), kDiskText);
  EXPECT_EQ(lines[5], DiskBar(disk));
  EXPECT_EQ(lines[6], "Button 122,174 80x24 Ok 10");
}

TEST_F(MemoryReportTest, ATemporaryDirectoryThatCannotBeMeasuredHasNoVirtualMemory) {
  setenv("TEMP", (program.Dir / "absent").c_str(), 1);
  const std::vector<std::string> lines = Report();
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[6], "Text 8,140 40x1 c8 Pas de mémoire virtuelle sur disque.");
}

TEST_F(MemoryReportTest, WithoutTempTheTemporaryFilesDiskIsShown) {
  unsetenv("TEMP");
  DiskFigures disk;
  {
    ScopedEnv tmpdir("TMPDIR", nullptr);
    const std::vector<std::string> lines = ReportOnASteadyDisk("/tmp", disk);
    EXPECT_EQ(lines[6], kDiskText + ShownPlace(MountOf("/tmp"), PlaceRoom(disk)) + ": " + Figures(disk));
    EXPECT_EQ(lines[7], DiskBar(disk));
  }
  const std::string tmpdir = (program.Dir / "t").string();
  fs::create_directory(tmpdir);
  ScopedEnv set_tmpdir("TMPDIR", tmpdir.c_str());
  const std::vector<std::string> lines = ReportOnASteadyDisk(tmpdir, disk);
  EXPECT_EQ(lines[6], kDiskText + ShownPlace(MountOf(tmpdir), PlaceRoom(disk)) + ": " + Figures(disk));
}

TEST_F(MemoryReportTest, TheDiskLineKeepsSurAndItsFiguresOnTheRowThatShows) {
  const ScratchFolder scratch("qzl");
  ASSERT_FALSE(scratch.path().empty());
  const std::string& base = scratch.path();
  const std::string deep = base + "/" + std::string(120, 'p') + "/" + std::string(62, 'q') + "/ende";
  for (const std::string& directory : {std::string("/"), base, base + "/é", base + "/a b", deep}) {
    SCOPED_TRACE(directory);
    ASSERT_TRUE(fs::is_directory(directory) || fs::create_directories(directory));
    setenv("TEMP", directory.c_str(), 1);
    DiskFigures disk;
    const std::vector<std::string> lines = ReportOnASteadyDisk(directory, disk);
    ASSERT_EQ(lines.size(), 9u);
    const std::string shown = "Mémoire virtuelle sur " + ShownPlace(MountOf(directory), PlaceRoom(disk)) + ": " + Figures(disk);
    EXPECT_EQ(lines[6], "Text 8,130 40x2 c0 " + shown);
    // On the screen: the whole line on the first row, up to its last letter.
    auto* report = new MemoryReport(0);
    report->Draw();
    StaticText* text = nullptr;
    for (View* view = report->First; view != nullptr; view = view->Next)
      if (auto* t = dynamic_cast<StaticText*>(view); t != nullptr && t->Rows == 2) text = t;
    ASSERT_NE(text, nullptr);
    const auto ink = [&](int column) {
      const int x = text->OriginX + 8 * column;
      return CountColor(x, text->OriginY, x + 7, text->OriginY + 9, 0) > 0;
    };
    const int length = static_cast<int>(ToCp437(shown).size());
    EXPECT_LE(length, 40);
    EXPECT_TRUE(ink(length - 1)) << "the o of Mo";
    EXPECT_TRUE(ink(length - 2)) << "the M of Mo";
    if (length < 40) {
      EXPECT_FALSE(ink(length));
    }
    report->Done(true);
  }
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
      Headless()->SaveSnapshot(SnapshotPath("memory_report.png"));
    });
    Display().Key(key);
    EXPECT_EQ(ExecView(new MemoryReport(0), nullptr), key == kbEnter ? cmdOk : cmdCancel);
    EXPECT_EQ(ModalStack, nullptr);
  }
}

struct LineCase {
  std::string Place;
  uint64_t Used, Total;
  std::string Line;
};

TEST(VirtualMemoryLine, ThePlaceIsShortenedAtItsStartToLeaveTheFiguresWhole) {
  const LineCase cases[] = {
      {"/tmp", 12, 345, "Mémoire virtuelle sur /tmp: 12/345 Mo"},
      {"/", 0, 1, "Mémoire virtuelle sur /: 0/1 Mo"},
      {"/var/tmp/labyrinthe", 1, 2, "Mémoire virtuelle sur ...yrinthe: 1/2 Mo"},
      {"/var/tmp/labyrinthe", 12, 4567, "Mémoire virtuelle sur ...the: 12/4567 Mo"},
      {"/var/tmp/labyrinthe", 12, 45678, "Mémoire virtuelle sur ...he: 12/45678 Mo"},
      {"/var/tmp/labyrinthe", 1234, 45678, "Mémoire virtuelle sur ...: 1234/45678 Mo"},
      {"/var/tmp/labyrinthe", 12345, 45678, "Mémoire virtuelle sur ..: 12345/45678 Mo"},
      {"/var/tmp", 180220, 258019, "Mémoire virtuelle sur : 180220/258019 Mo"},
      {"/", 180220, 258019, "Mémoire virtuelle sur : 180220/258019 Mo"},
      {"/", 18022, 25801, "Mémoire virtuelle sur /: 18022/25801 Mo"},
      {"/a/é", 1, 2, "Mémoire virtuelle sur /a/é: 1/2 Mo"},
      {"/a", 123456789012, 123456789012, "Mémoire virtuelle sur : 123456789012/123456789012 Mo"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.Line);
    const std::string line = VirtualMemoryLine(c.Place, c.Used, c.Total);
    EXPECT_EQ(FromCp437(line), c.Line);
    if (c.Line.find("..") != std::string::npos) {
      EXPECT_EQ(line.size(), 40u);
    }
  }
}

}  // namespace

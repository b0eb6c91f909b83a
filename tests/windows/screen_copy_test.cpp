// A window whose screen copy finds no storage, cannot be written or read back,
// or no longer matches the screen after a full repaint: it works all the same,
// and hiding it asks for a repaint in place of a picture it cannot give back.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/graph.h"
#include "platform/pc/heap.h"
#include "platform/pc/runtime.h"
#include "settings/record/settings_record.h"
#include "storage/temp_file_storage.h"
#include "support/file_size_limit.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"
#include "windows/window.h"
#include "windows_test_support.h"

namespace {

namespace fs = std::filesystem;

class ScreenCopyTest : public WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    scratch_.emplace("screen-copy-temp");
    ASSERT_FALSE(scratch_->path().empty());
    temp_ = scratch_->path();
    temp_env_.emplace("TEMP", temp_.string());
    // Only a temporary file can hold a whole screen's copy.
    StorageUse.UseXms = 0;
    StorageUse.UseEms = 0;
    ScreenRepaintDue = false;
  }
  void TearDown() override {
    ScreenRepaintDue = false;
    temp_env_.reset();
    scratch_.reset();
    WindowsTest::TearDown();
  }
  std::vector<uint8_t> Screen() const { return Capture(0, 0, GetMaxX(), GetMaxY()); }
  bool TempEmpty() const { return fs::is_empty(temp_); }
  std::optional<ScratchFolder> scratch_;
  std::optional<ScopedEnv> temp_env_;
  fs::path temp_;
};

Window* NewScreenWideWindow() { return new Window(0, 0, GetMaxX(), GetMaxY(), "Fenêtre", 15, 0); }

Window* drawn = nullptr;
void DrawScreenWideWindow() {
  drawn = NewScreenWideWindow();
  drawn->Draw();
}

// The window is drawn without a copy and the program goes on; hiding it leaves
// its picture and asks for a repaint.
void ExpectWorksWithoutACopy(const std::vector<uint8_t>& before, const std::function<std::vector<uint8_t>()>& screen) {
  ASSERT_NE(drawn, nullptr);
  ASSERT_NE(drawn->SaveUnder, nullptr);
  EXPECT_FALSE(drawn->SaveUnder->Holds());
  EXPECT_EQ(drawn->SaveUnder->BandCount, 0);
  const std::vector<uint8_t> shown = screen();
  EXPECT_NE(shown, before) << "the window is drawn";
  EXPECT_FALSE(ScreenRepaintDue);
  drawn->Hide();
  EXPECT_EQ(drawn->SaveUnder, nullptr);
  EXPECT_TRUE(ScreenRepaintDue);
  EXPECT_EQ(screen(), shown) << "nothing is put back";
  drawn->Done(true);
  drawn = nullptr;
}

}  // namespace

TEST_F(ScreenCopyTest, NoStorageAtAllIsNoCopyNotTheEndOfTheProgram) {
  StorageUse.UseVirtualMemory = 0;
  PaintPattern();
  const std::vector<uint8_t> before = Screen();
  EXPECT_EQ(RunForTest(DrawScreenWideWindow), 0);
  ExpectWorksWithoutACopy(before, [this] { return Screen(); });
}

TEST_F(ScreenCopyTest, NoPlaceForTheTemporaryFileIsNoCopy) {
  std::ofstream(temp_ / "a-file") << "x";
  fs::create_directory(temp_ / "read-only");
  fs::permissions(temp_ / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
  struct Case {
    const char* name;
    std::string temp;
  };
  std::vector<Case> cases{{"missing", (temp_ / "missing").string()},
                          {"a file", (temp_ / "a-file").string()},
                          {"/dev/null", "/dev/null"}};
  if (geteuid() != 0) cases.push_back({"read-only", (temp_ / "read-only").string()});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setenv("TEMP", c.temp.c_str(), 1);
    PaintPattern();
    const std::vector<uint8_t> before = Screen();
    EXPECT_EQ(RunForTest(DrawScreenWideWindow), 0);
    ExpectWorksWithoutACopy(before, [this] { return Screen(); });
    ScreenRepaintDue = false;
  }
  EXPECT_TRUE(fs::is_empty(temp_ / "read-only"));
}

TEST_F(ScreenCopyTest, AFullDiskIsNoCopyAndItsFileGoesAtOnce) {
  PaintPattern();
  const std::vector<uint8_t> before = Screen();
  {
    const FileSizeLimit full(70000);  // the first band fits, the second does not
    EXPECT_EQ(RunForTest(DrawScreenWideWindow), 0);
  }
  EXPECT_TRUE(TempEmpty());
  ExpectWorksWithoutACopy(before, [this] { return Screen(); });
}

TEST_F(ScreenCopyTest, ACopyThatCannotBeReadBackAsksForARepaint) {
  PaintPattern();
  Window* w = NewScreenWideWindow();
  w->Draw();
  ASSERT_NE(w->SaveUnder, nullptr);
  ASSERT_TRUE(w->SaveUnder->Holds());
  auto* file = dynamic_cast<TempFileStorage*>(w->SaveUnder->Medium);
  ASSERT_NE(file, nullptr);
  fs::resize_file(file->Name, 1000);  // what was written is lost
  const std::vector<uint8_t> shown = Screen();
  w->Hide();
  EXPECT_TRUE(ScreenRepaintDue);
  EXPECT_EQ(Screen(), shown) << "zero bytes are no picture";
  EXPECT_TRUE(TempEmpty());
  w->Done(true);
}

TEST_F(ScreenCopyTest, AWholeCopyGivesBackThePictureAndAsksForNothing) {
  PaintPattern();
  const std::vector<uint8_t> before = Screen();
  Window* w = NewScreenWideWindow();
  w->Draw();
  w->Hide();
  EXPECT_EQ(Screen(), before);
  EXPECT_FALSE(ScreenRepaintDue);
  w->Done(true);
}

// After a repaint of the whole screen, the window's next drawing copies what the
// repaint drew under it; hiding it then shows the repainted screen.
TEST_F(ScreenCopyTest, ARepaintOfTheWholeScreenRenewsTheCopy) {
  PaintPattern();
  Window* w = new Window(100, 80, 500, 400, "Fenêtre", 15, 0);
  w->Draw();
  PaintGrey();  // the repaint: what lies under the window drawn anew
  ++ScreenRepaints;
  const std::vector<uint8_t> repainted = Screen();
  w->Draw();
  w->Hide();
  EXPECT_EQ(Screen(), repainted);
  EXPECT_FALSE(ScreenRepaintDue) << "the old copy is let go, not put back";
  EXPECT_TRUE(TempEmpty());
  // Without a repaint in between, a redraw keeps the first copy.
  PaintPattern();
  const std::vector<uint8_t> first = Capture(100, 80, 500, 400);
  w->Draw();
  PaintGrey();
  w->Draw();
  w->Hide();
  EXPECT_EQ(Capture(100, 80, 500, 400), first);
  w->Done(true);
}

// Storage there, but no heap for a band on its way to it: the heap is exhausted.
TEST_F(ScreenCopyTest, AnExhaustedHeapIsStillRunTimeError203) {
  SetHeapSize(48 * 1024);
  EXPECT_EQ(RunForTest(DrawScreenWideWindow), 203);
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->SaveUnder, nullptr);
  EXPECT_TRUE(TempEmpty()) << "the file begun goes with the error";
  drawn->Done(true);
  drawn = nullptr;
}

// The copy is held, but the heap has no room left for a band on its way back:
// hiding the window gives the storage back and asks for a repaint, and the
// program goes on (it may be ending: this runs while windows close).
TEST_F(ScreenCopyTest, AnExhaustedHeapOnTheWayBackIsARepaint) {
  PaintPattern();
  const std::vector<uint8_t> before = Screen();
  drawn = NewScreenWideWindow();
  drawn->Draw();
  ASSERT_TRUE(drawn->SaveUnder->Holds());
  ASSERT_FALSE(TempEmpty());
  const std::vector<uint8_t> shown = Screen();
  const uint32_t used = HeapUsed();
  SetHeapSize(used + 1000);
  drawn->Hide();
  EXPECT_EQ(drawn->SaveUnder, nullptr);
  EXPECT_TRUE(ScreenRepaintDue);
  EXPECT_TRUE(TempEmpty());
  EXPECT_EQ(HeapUsed(), used);
  EXPECT_EQ(Screen(), shown) << "nothing is put back";
  drawn->Done(true);
  drawn = nullptr;
  // With the heap back the same window puts back what it covered.
  SetHeapSize(kDefaultHeapSize);
  PaintPattern();
  drawn = NewScreenWideWindow();
  drawn->Draw();
  ScreenRepaintDue = false;
  drawn->Hide();
  EXPECT_FALSE(ScreenRepaintDue);
  EXPECT_EQ(Screen(), before);
  drawn->Done(true);
  drawn = nullptr;
}

// The modal loop and the screen copies of its windows: a window that kept no copy
// is followed by a repaint, and after a repaint of everything each open window's
// copy holds what was drawn anew under it.
#include "app/application.h"

#include <vector>

#include "app_fixture.h"
#include "app/screen_saver.h"
#include "platform/graphics/graph.h"
#include "platform/graphics/screen.h"
#include "settings/record/settings_record.h"
#include "windows/screen_save.h"

namespace {

std::vector<uint8_t> ScreenPixels() { return {TheScreen().Data(), TheScreen().Data() + 640 * 480}; }

int Differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int count = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) count += a[i] != b[i];
  return count;
}

// Something on the application's screen that its Draw does not give (the maze's
// solution path, say): a repaint takes it away.
void MarkTheScreen() {
  FullScreenViewport();
  SetFillStyle(SolidFill, 13);
  Bar(50, 60, 590, 420);
}

class ScreenRepaintTest : public ApplicationTest {
 protected:
  void SetUp() override {
    ApplicationTest::SetUp();
    app = new TestApplication(&draws);
    ScreenRepaintDue = false;
  }
  void TearDown() override {
    ScreenRepaintDue = false;
    ApplicationTest::TearDown();
  }
  // The pixels a fresh repaint of what is open changes on the screen now.
  int DifferencesFromAFreshRepaint() {
    const std::vector<uint8_t> shown = ScreenPixels();
    RedrawAll();
    return Differences(shown, ScreenPixels());
  }
  // A dialog whose control ends it with Enter; 501 x 401 pixels, too big for the heap kind.
  Window* BigDialog(RecordingView*& control) {
    auto* dialog = new LoggedWindow(60, 40, 560, 440, "big", draws);
    control = new RecordingView(10, 10, 0, true);
    control->Commands[kbEnter] = cmdOk;
    dialog->Insert(control);
    return dialog;
  }
  std::vector<std::string> draws;
  TestApplication* app = nullptr;
};

TEST_F(ScreenRepaintTest, ADialogWithoutACopyIsFollowedByARepaintOfWhatLayUnder) {
  StorageUse.UseXms = 0;
  StorageUse.UseEms = 0;
  StorageUse.UseVirtualMemory = 0;
  app->Activate();
  RecordingView* control;
  Window* dialog = BigDialog(control);
  draws.clear();
  Display().Key(kbEnter);
  EXPECT_EQ(ExecView(dialog, nullptr), cmdOk);
  EXPECT_EQ(draws, (std::vector<std::string>{"big", "application"}));
  EXPECT_FALSE(ScreenRepaintDue);
  EXPECT_NE(app->State & stActive, 0);
  EXPECT_EQ(DifferencesFromAFreshRepaint(), 0) << "no picture of the dialog is left";
}

// The dialog below keeps its copy, taken again when the repaint draws it.
TEST_F(ScreenRepaintTest, ANestedDialogWithoutACopyRepaintsTheDialogBelowWithAFreshCopy) {
  StorageUse.UseXms = 0;
  StorageUse.UseEms = 0;
  StorageUse.UseVirtualMemory = 0;
  app->Activate();
  auto* outer = new LoggedWindow(20, 20, 220, 140, "outer", draws);  // fits in the heap kind
  auto* outer_control = new RecordingView(10, 10, 0, true);
  outer_control->Commands[kbEnter] = cmdOk;
  outer->Insert(outer_control);
  outer_control->Actions[Plain('n')] = [&](Event& event) {
    ClearEvent(event);
    RecordingView* inner_control;
    Window* inner = BigDialog(inner_control);
    draws.clear();
    ExecView(inner, nullptr);
    EXPECT_EQ(draws, (std::vector<std::string>{"big", "application", "outer"}));
    EXPECT_EQ(ModalStack->Executed, outer);
  };
  MarkTheScreen();  // in the outer dialog's first copy, but in no Draw
  Display().Keys({Plain('n'), kbEnter, kbEnter});
  EXPECT_EQ(ExecView(outer, nullptr), cmdOk);
  EXPECT_EQ(DifferencesFromAFreshRepaint(), 0);
}

// After the saver, closing the dialog shows the repainted screen, not what its
// copy held from before: nothing that the repaint took away comes back.
TEST_F(ScreenRepaintTest, AfterTheSaverClosingADialogShowsTheRepaintedScreen) {
  Settings.SaverDelay = 60;
  app->Activate();
  MarkTheScreen();
  auto* dialog = new LoggedWindow(100, 100, 300, 220, "dialog", draws);
  auto* control = new RecordingView(10, 10, 0, true);
  control->Commands[kbEnter] = cmdOk;
  dialog->Insert(control);
  Display().Wait(61000);
  Display().Key(kbEnter);  // ends the saver, then the dialog
  EXPECT_EQ(ExecView(dialog, nullptr), cmdOk);
  EXPECT_EQ(CountColor(100, 100, 300, 220, 13), 0) << "the mark came back from the old copy";
  EXPECT_EQ(DifferencesFromAFreshRepaint(), 0);
}

}  // namespace

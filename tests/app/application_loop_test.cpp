// The main loop: input, quit, F1, and the application's start and end.
#include "app/application.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app_fixture.h"
#include "app/screen_saver.h"
#include "platform/pc/clock.h"
#include "platform/display.h"
#include "platform/graphics/graph.h"
#include "platform/graphics/screen.h"
#include "settings/record/settings_record.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

namespace {

using ApplicationLoop = ApplicationTest;

TEST_F(ApplicationLoop, StartsOnTheWholeScreenAndEndsCleanly) {
  auto* app = new TestApplication;
  EXPECT_EQ(TheApplication, app);
  EXPECT_TRUE(GraphicsActive());
  EXPECT_EQ(app->OriginX, 0);
  EXPECT_EQ(app->OriginY, 0);
  // The origin is 0, so these are the last coordinates of the 640 by 480 screen, not counts of
  // pixels.
  EXPECT_EQ(app->Width, 639);
  EXPECT_EQ(app->Height, 479);
  EXPECT_EQ(app->NextKey, kbF6);
  EXPECT_EQ(app->PrevKey, kbShiftF6);
  // HelpBusy is set from construction on; SetHelpFile is what clears it.
  EXPECT_TRUE(app->HelpBusy);
  EXPECT_TRUE(app->HelpFileName.empty());
  EXPECT_NE(app->State & stExposed, 0);
  EXPECT_EQ(LastActivity, Now());
  // The frame is on screen: relief at the edge, window colour inside.
  EXPECT_EQ(Pixel(320, 240), Settings.WindowColor);
  app->Done(true);
  EXPECT_EQ(TheApplication, nullptr);
  EXPECT_FALSE(GraphicsActive());
}

TEST_F(ApplicationLoop, RefusedQuitKeepsRunningAndTheNextEventIsFetched) {
  auto* app = new TestApplication;
  auto* view = new RecordingView(10, 10, 0);
  view->Commands[Plain('q')] = cmdQuit;
  app->Insert(view);
  // The first q uses up the one refusal, x must then arrive as an ordinary key, and the second q
  // ends Run: two questions, three keys.
  app->QuitRefusals = 1;
  Display().Keys({Plain('q'), Plain('x'), Plain('q')});
  app->Run();
  EXPECT_EQ(app->QuitAsked, 2);
  EXPECT_EQ(view->Keys, (std::vector<uint16_t>{Plain('q'), Plain('x'), Plain('q')}));
  EXPECT_TRUE(Display().ScriptDone());
}

TEST_F(ApplicationLoop, OtherCommandsDoNotEndRun) {
  auto* app = new TestApplication;
  auto* view = new RecordingView(10, 10, 0);
  view->Commands[Plain('c')] = cmdClose;
  view->Commands[Plain('q')] = cmdQuit;
  app->Insert(view);
  // Only the q may raise the quit question; had c ended Run, the view would have seen one key
  // instead of two.
  Display().Keys({Plain('c'), Plain('q')});
  app->Run();
  EXPECT_EQ(app->QuitAsked, 1);
  EXPECT_EQ(view->Keys.size(), 2u);
}

TEST_F(ApplicationLoop, F1AsksForTheFocusedContextElseTheApplications) {
  auto* app = new TestApplication;
  auto* with_context = new RecordingView(10, 10, 42, true);
  auto* without_context = new RecordingView(40, 10, 0, true);
  auto* quitter = new RecordingView(70, 10, 0);
  quitter->Commands[Plain('q')] = cmdQuit;
  app->Insert(with_context);
  app->Insert(without_context);
  app->Insert(quitter);
  app->HelpContext = 7;
  // Moving the focus between the two F1 keys changes the answer: 42 comes from the focused view,
  // then the other view's 0 falls back to the application's 7.
  with_context->Actions[Plain('n')] = [&](Event& event) {
    SetCurrent(app, without_context);
    ClearEvent(event);
  };
  Display().Keys({kbF1, Plain('n'), kbF1, Plain('q')});
  app->Run();
  EXPECT_EQ(app->HelpAsked, (std::vector<uint16_t>{42, 7}));
}

TEST_F(ApplicationLoop, HelpCommandFromAViewShowsHelp) {
  auto* app = new TestApplication;
  auto* view = new RecordingView(10, 10, 9, true);
  view->Commands[Plain('h')] = cmdHelp;
  view->Commands[Plain('q')] = cmdQuit;
  app->Insert(view);
  // The view turns h into cmdHelp, which must show help for its context 9 and leave Run going
  // until q.
  Display().Keys({Plain('h'), Plain('q')});
  app->Run();
  EXPECT_EQ(app->HelpAsked, (std::vector<uint16_t>{9}));
}

TEST_F(ApplicationLoop, InputRenewsLastActivity) {
  auto* app = new TestApplication;
  auto* view = new RecordingView(10, 10, 0);
  view->Commands[Plain('q')] = cmdQuit;
  app->Insert(view);
  const int32_t start = LastActivity;
  // The clock runs on by 30000 ms, so the key after it must move LastActivity at least 30 seconds
  // past start.
  Display().Wait(30000);
  Display().Key(Plain('q'));
  app->Run();
  EXPECT_GE(LastActivity, start + 30);
  EXPECT_EQ(LastActivity, Now());
}

TEST_F(ApplicationLoop, MouseEventsReachTheViews) {
  auto* app = new TestApplication;
  struct ClickCounter : RecordingView {
    using RecordingView::RecordingView;
    // Counting comes before the base class sees the event, so nothing done there can hide a press.
    void HandleEvent(Event& event) override {
      if (event.Kind == evMouse && (event.Condition & 0x02) != 0) ++Presses;
      RecordingView::HandleEvent(event);
    }
    int Presses = 0;
  };
  auto* view = new ClickCounter(10, 10, 0);
  view->Commands[Plain('q')] = cmdQuit;
  app->Insert(view);
  Display().Click(200, 200);
  Display().Key(Plain('q'));
  app->Run();
  EXPECT_EQ(view->Presses, 1);
}

TEST_F(ApplicationLoop, SetHelpFileLocatesTheFileAndClearsBusy) {
  auto* app = new TestApplication;
  // The file does not exist, so HelpFileName stays empty, yet HelpBusy is cleared and both
  // contexts are stored.
  app->SetHelpFile("/nowhere/at/all/no-such-help-file.HLP", 4, 3);
  EXPECT_TRUE(app->HelpFileName.empty());
  EXPECT_FALSE(app->HelpBusy);
  EXPECT_EQ(app->HelpOnHelpContext, 4);
  EXPECT_EQ(app->IndexContext, 3);
}

// A help file in a directory of its own, reachable only along PATH.
class HelpFileTest : public ApplicationTest {
 protected:
  void SetUp() override {
    ApplicationTest::SetUp();
    // An empty path would put the help file in the root directory, so the set-up stops here
    // instead.
    ASSERT_FALSE(scratch.path().empty());
    directory = scratch.path();
    file = directory + "/qzaide.HLP";
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // The optional delays the change of PATH until the folder is known; the reset in TearDown ends
    // it before the base class cleans up.
    path.emplace("PATH", directory);
  }
  void TearDown() override {
    path.reset();
    ApplicationTest::TearDown();
  }
  ScratchFolder scratch{"qzaide"};
  std::optional<ScopedEnv> path;
  std::string directory, file;
};

TEST_F(HelpFileTest, FoundAlongThePathWhateverDirectoryWasGiven) {
  auto* app = new TestApplication;
  app->SetHelpFile("/somewhere/else/qzaide.HLP", 4, 3);
  EXPECT_EQ(app->HelpFileName, file);
  EXPECT_FALSE(app->HelpBusy);
}

TEST_F(HelpFileTest, ALongNameIsTakenWholeForTheSearch) {
  auto* app = new TestApplication;
  // The prefix has 202 characters, so the first name is 212 long and the second 221. The second
  // search must also empty the name that the first one found.
  const std::string prefix = "/" + std::string(200, 'd') + "/";
  app->SetHelpFile(prefix + "qzaide.HLP", 0, 0);
  EXPECT_EQ(app->HelpFileName, file);
  app->SetHelpFile(prefix + "qzaide.HLP" + "-and-more", 0, 0);
  EXPECT_TRUE(app->HelpFileName.empty()) << "no cut name finds another file";
}

TEST_F(ApplicationLoop, RedrawAllRepaintsAndActivatesTheApplication) {
  auto* app = new TestApplication;
  const std::vector<uint8_t> drawn(TheScreen().Data(), TheScreen().Data() + 640 * 480);
  SetViewPort(0, 0, 639, 479, true);
  ClearViewPort();
  // The small viewport left set here must not clip the repaint: RedrawAll has to reach pixels far
  // outside it, such as (320, 240).
  SetViewPort(100, 100, 110, 110, true);
  RedrawAll();
  EXPECT_NE(app->State & stActive, 0);
  EXPECT_EQ(Pixel(320, 240), Settings.WindowColor);
  // Pixel (3, 240) must have had another colour before, or the next check would prove nothing.
  ASSERT_NE(drawn[240 * 640 + 3], Settings.SelectionColor);
  EXPECT_EQ(Pixel(3, 240), Settings.SelectionColor);  // the active mark
  int differing = 0;
  // Fewer than 7680 of the 307200 pixels may differ, so a repaint that lost part of the picture
  // shows up here.
  for (size_t i = 0; i < drawn.size(); ++i) differing += drawn[i] != TheScreen().Data()[i];
  EXPECT_LT(differing, 4 * 640 * 3);  // the mark of the active application only
}

}  // namespace

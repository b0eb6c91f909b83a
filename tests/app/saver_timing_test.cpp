// When the idle loops wake for the saver, and a saver that hears input during
// its pause whatever speed the configuration file gave it.
#include <gtest/gtest.h>

#include "app/screen_saver.h"
#include "app_fixture.h"
#include "platform/graphics/screen.h"
#include "platform/pc/clock.h"
#include "settings/record/settings_record.h"

namespace {

using SaverTimingTest = ApplicationTest;

// Counts the loop's turns that brought no input, and when each came.
class TurnCounter : public RecordingView {
 public:
  TurnCounter() : RecordingView(10, 10, 0) { Commands[Plain('q')] = cmdQuit; }
  void HandleEvent(Event& event) override {
    if (event.Kind == evNothing) Turns.push_back(ClockMilliseconds());
    RecordingView::HandleEvent(event);
  }
  std::vector<uint64_t> Turns;
};

// At rest the loop sleeps until the saver's due second: one idle turn when the
// program starts waiting, one when the saver is due, one after it.
TEST_F(SaverTimingTest, AtRestTheLoopWakesOnlyOnTheSaversDueSecond) {
  auto* app = new TestApplication;
  auto* view = new TurnCounter;
  app->Insert(view);
  Settings.SaverDelay = 30;
  // The application started on a whole second: the saver is due 30 s later.
  const auto black = [this] { return CountColor(0, 0, 639, 479, uint8_t(Settings.WindowColor)) == 0; };
  bool before = true, after = false;
  Display().Wait(29 * 1000 + 990);
  Display().Call([&] { before = black(); });
  Display().Wait(30);
  Display().Call([&] { after = black(); });
  Display().Wait(15 * 1000);
  Display().Key(Plain('a'));
  Display().Key(Plain('q'));
  app->Run();
  EXPECT_FALSE(before);
  EXPECT_TRUE(after);
  // The start, the two looks of the script, the return from the saver, the keys.
  EXPECT_LE(view->Turns.size(), 5u);
  EXPECT_EQ(view->Keys, (std::vector<uint16_t>{Plain('a'), Plain('q')}));
}

// With the saver off nothing is due at all: the loop sleeps until input.
TEST_F(SaverTimingTest, WithTheSaverOffTheLoopSleepsUntilInput) {
  auto* app = new TestApplication;
  auto* view = new TurnCounter;
  app->Insert(view);
  Settings.SaverEnabled = 0;
  Display().Wait(20 * 60 * 1000);
  Display().Key(Plain('q'));
  app->Run();
  EXPECT_LE(view->Turns.size(), 2u);
}

// A speed of 65535 from the file (above the dialog's 0..500) with a delay of 1:
// the saver pauses 500 ms a step, and a key in the middle of a pause ends it then.
TEST_F(SaverTimingTest, ASpeedAboveTheRangeIsTakenAsItsBoundAndTheSaverStillHears) {
  auto* app = new TestApplication;
  auto* view = new TurnCounter;
  app->Insert(view);
  Settings.SaverDelay = 1;
  Settings.SaverSpeed = 65535;
  int presents_at_start = -1, presents_at_key = -1;
  uint64_t key_at = 0;
  Display().Wait(1100);  // the saver runs from the first second
  Display().Call([&] { presents_at_start = Display().Presents(); });
  Display().Wait(3000);
  Display().Call([&] {
    presents_at_key = Display().Presents();
    key_at = ClockMilliseconds();
  });
  Display().Key(Plain('a'));
  uint64_t back_at = 0;
  view->Actions[Plain('a')] = [&](Event&) { back_at = ClockMilliseconds(); };
  Display().Key(Plain('q'));
  app->Run();
  // Six steps of 500 ms in those 3 s (each step presents once).
  EXPECT_GE(presents_at_key - presents_at_start, 5);
  EXPECT_LE(presents_at_key - presents_at_start, 7);
  ASSERT_NE(back_at, 0u);
  EXPECT_LE(back_at - key_at, 20u);  // not at the end of a 65 s pause
  EXPECT_EQ(Settings.SaverSpeed, 65535);  // what the file holds stays
}

// A pointer move during a long pause ends the saver too.
TEST_F(SaverTimingTest, APointerMoveDuringAPauseEndsTheSaver) {
  new TestApplication;
  Settings.SaverSpeed = 500;
  uint64_t moved_at = 0;
  Display().Wait(1200);
  Display().Call([&] { moved_at = ClockMilliseconds(); });
  Display().MouseMove(300, 200);
  ScreenSaver();
  EXPECT_LE(ClockMilliseconds() - moved_at, 20u);
}

}  // namespace

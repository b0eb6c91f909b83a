// The seconds clock, the idle test and the screen saver, on the virtual clock.
#include "app/screen_saver.h"

#include <array>
#include <cmath>
#include <numbers>

#include "app_fixture.h"
#include "platform/pc/bios_keyboard.h"
#include "platform/pc/clock.h"
#include "platform/display.h"
#include "platform/pc/mouse_driver.h"
#include "platform/pc/random.h"
#include "platform/graphics/screen.h"
#include "settings/record/settings_record.h"

namespace {

// Milliseconds, the unit that SetVirtualTimeOfDay, AdvanceVirtualClock and Display().Wait take.
// Now(), LastActivity and Settings.SaverDelay count whole seconds, so the tests below convert with
// a factor of 1000.
constexpr uint32_t kHour = 3600 * 1000;

using SaverTest = ApplicationTest;

// The fraction is cut, not rounded: 13:25:07.990 gives 48307. The last millisecond of the day
// still gives 86399, and one millisecond more starts again at 0.
TEST_F(SaverTest, NowCountsSecondsOfTheDayAndWrapsAtMidnight) {
  SetVirtualTimeOfDay(13 * kHour + 25 * 60 * 1000 + 7 * 1000 + 990);
  EXPECT_EQ(Now(), 13 * 3600 + 25 * 60 + 7);
  SetVirtualTimeOfDay(24 * kHour - 1);
  EXPECT_EQ(Now(), 86399);
  AdvanceVirtualClock(1);
  EXPECT_EQ(Now(), 0);
}

// LastActivity is taken through Now() at the first time of the case, then the clock jumps to the
// second, so SaverDue sees just the difference of two seconds of the day.
TEST_F(SaverTest, NotDueBeforeTheDelayNorWhenDisabledNorAcrossMidnight) {
  struct Case {
    uint32_t last_activity_at;
    uint32_t now_at;
    uint16_t delay;
    uint8_t enabled;
  };
  // The midnight case has 600 - 86390 = -85790 seconds of idle time, which is below the delay. In
  // the last case 10800 idle seconds stand against 65535; read as a signed 16-bit number that
  // delay would be -1 and the saver would start.
  const Case cases[] = {
      {12 * kHour, 12 * kHour + 179 * 1000, 180, 1},     // one second short
      {12 * kHour, 20 * kHour, 180, 0},                  // disabled
      {24 * kHour - 10 * 1000, 10 * 60 * 1000, 60, 1},  // past midnight: negative idle time
      {12 * kHour, 12 * kHour + 3 * kHour, 65535, 1},     // the delay is unsigned
  };
  for (const Case& c : cases) {
    SetVirtualTimeOfDay(c.last_activity_at);
    LastActivity = Now();
    SetVirtualTimeOfDay(c.now_at);
    Settings.SaverDelay = c.delay;
    Settings.SaverEnabled = c.enabled;
    EXPECT_FALSE(SaverDue()) << c.last_activity_at << " " << c.now_at;
  }
}

// Draws the saver's random start exactly as it does, from the same seed.
struct SaverStart {
  int16_t x1, y1, x2, y2, dx1, dy1, dx2, dy2;
};
// The order of the random calls is part of the result: four coordinates, then two reals for each
// end of the line. The angle is a quarter turn plus 0.5 to 1 radian, so no end moves almost level
// or upright. With r = 0.3 and r2 = 0 it is pi/2 + 0.5, which gives the step (-7, 13).
SaverStart ExpectedStart() {
  SaverStart s;
  s.x1 = int16_t(Random(GetMaxX()));
  s.y1 = int16_t(Random(GetMaxY()));
  s.x2 = int16_t(Random(GetMaxX()));
  s.y2 = int16_t(Random(GetMaxY()));
  for (int16_t* d : {&s.dx1, &s.dx2}) {
    // Two statements fix which draw comes first; inside one expression the compiler could choose
    // the order.
    const double r = RandomReal();
    const double r2 = RandomReal();
    const double theta = std::floor(r * 4) * std::numbers::pi / 2 + (r2 / 2 + 0.5);
    d[0] = int16_t(std::lround(std::cos(theta) * 15));
    d[1] = int16_t(std::lround(std::sin(theta) * 15));
  }
  return s;
}

// SaverDue does more than answer: when the delay has passed it runs the saver itself and returns
// after the key, one second later here. The saver only looks at the key, so it is still in the
// keyboard buffer to be read.
TEST_F(SaverTest, DueAfterTheDelayRunsTheSaverUntilAKeyAndLeavesTheKey) {
  new TestApplication;
  Settings.SaverDelay = 5;
  AdvanceVirtualClock(5000);
  Display().Wait(1000);
  Display().Key(Plain('k'));
  EXPECT_TRUE(SaverDue());
  EXPECT_EQ(LastActivity, Now());
  EXPECT_EQ(CountColor(0, 0, 639, 479, 0), 640 * 480);
  ASSERT_TRUE(KeyPressed());
  EXPECT_EQ(BiosReadKey(), Plain('k'));
}

TEST_F(SaverTest, ShowsAtMost14LinesOfTheRingAndEndsOnABlackScreen) {
  new TestApplication;
  Settings.SaverSpeed = 100;
  // The first seeding feeds ExpectedStart, the second lets ScreenSaver draw the same numbers
  // again.
  SetRandSeed(1234);
  const SaverStart start = ExpectedStart();
  SetRandSeed(1234);
  // Each step: turn at the edges, move, draw; the ring erases the line 14 steps back.
  std::vector<std::array<int16_t, 4>> steps;
  SaverStart s = start;
  // The edge test comes before the move, so an end may lie outside the screen for one step: from x
  // = 635 with a step of 13 it goes to 648, and the next step turns it back to 635. Forty steps
  // are more than the wait below leaves time for.
  for (int k = 0; k < 40; ++k) {
    if (s.x1 < 0 || s.x1 > 639) s.dx1 = int16_t(-s.dx1);
    if (s.y1 < 0 || s.y1 > 479) s.dy1 = int16_t(-s.dy1);
    if (s.x2 < 0 || s.x2 > 639) s.dx2 = int16_t(-s.dx2);
    if (s.y2 < 0 || s.y2 > 479) s.dy2 = int16_t(-s.dy2);
    s.x1 = int16_t(s.x1 + s.dx1);
    s.y1 = int16_t(s.y1 + s.dy1);
    s.x2 = int16_t(s.x2 + s.dx2);
    s.y2 = int16_t(s.y2 + s.dy2);
    steps.push_back({s.x1, s.y1, s.x2, s.y2});
  }
  const uint64_t started = ClockMilliseconds();
  std::vector<uint8_t> seen;
  int steps_done = 0;
  // The extra 50 ms put the look at the screen in the middle of a pause, away from the moment of
  // drawing. At 3050 ms steps_done is 30 + 1 = 31, and the lines with index 17 to 30 are visible.
  Display().Wait(3050);
  Display().Call([&] {
    seen.assign(TheScreen().Data(), TheScreen().Data() + 640 * 480);
    Snapshot("screen_saver");
    // Inside the pause of a step: the steps before it and this one have drawn.
    steps_done = int((ClockMilliseconds() - started) / 100) + 1;
  });
  Display().Key(Plain('k'));
  ScreenSaver();
  // The lower bound makes sure that the ring has already erased lines, which starts after 14
  // steps; the upper one keeps the index into steps in range.
  ASSERT_GE(steps_done, 20);
  ASSERT_LE(steps_done, 40);
  // The same picture from the last 14 lines alone, drawn in XOR on black.
  auto last_lines = [&](int done) {
    SetViewPort(0, 0, 639, 479, true);
    ClearViewPort();
    SetColor(Settings.SaverColor);
    SetWriteMode(XORPut);
    for (int k = std::max(0, done - 14); k < done; ++k) {
      Line(steps[k][0], steps[k][1], steps[k][2], steps[k][3]);
    }
    SetWriteMode(CopyPut);
    return std::vector<uint8_t>(TheScreen().Data(), TheScreen().Data() + 640 * 480);
  };
  EXPECT_TRUE(last_lines(steps_done) == seen) << "after " << steps_done << " steps";
  // Only the saver colour and black were on screen.
  for (uint8_t pixel : seen) ASSERT_TRUE(pixel == 0 || pixel == Settings.SaverColor);
}

// Lets the program take every scripted input, as an event loop would.
void TakeInput() {
  Event event;
  while (!Headless()->ScriptDone() || MouseEventPending() || BiosKeyCount() > 0) {
    if (!GetKeyEvent(event) && !GetMouseEvent(event)) IdleWait();
  }
}

TEST_F(SaverTest, StopsOnAPointerMoveOrAButtonAndRenewsLastActivity) {
  new TestApplication;
  Display().MouseMove(300, 200);
  TakeInput();
  struct Case {
    const char* what;
    std::function<void()> script;
    int16_t pointer_x;
  };
  // The cases depend on their order. After the move LastMouseX is still 300, because the saver
  // leaves the event unread; TakeInput then reads it, and the button cases start from 301.
  const Case cases[] = {
      {"move", [this] { Display().MouseMove(301, 200); }, 300},
      {"right button", [this] { Display().MouseDown(1); Display().MouseUp(1); }, 301},
      {"left button", [this] { Display().MouseDown(0); Display().MouseUp(0); }, 301},
  };
  for (const Case& c : cases) {
    const uint64_t started = ClockMilliseconds();
    // The counter must come back to this value, or the pointer would stay hidden or be shown once
    // too often after the saver.
    const int hidden = MouseDriverHideCounter();
    Display().Wait(2000);
    c.script();
    ScreenSaver();
    EXPECT_EQ(MouseDriverHideCounter(), hidden) << c.what;
    EXPECT_GE(ClockMilliseconds() - started, 2000u) << c.what;
    EXPECT_LE(ClockMilliseconds() - started, 2100u) << c.what;
    EXPECT_EQ(LastActivity, Now()) << c.what;
    EXPECT_EQ(LastMouseX, c.pointer_x) << c.what;
    EXPECT_EQ(LastMouseY, 200) << c.what;
    EXPECT_EQ(CountColor(0, 0, 639, 479, 0), 640 * 480) << c.what;
    // An event left over here would end the next case's saver before its two seconds are up.
    TakeInput();
  }
}

TEST_F(SaverTest, DelayZeroStartsOnTheFirstIdleTurn) {
  auto* app = new TestApplication;
  auto* view = new RecordingView(10, 10, 0);
  view->Commands[Plain('q')] = cmdQuit;
  app->Insert(view);
  Settings.SaverDelay = 0;
  bool saving = false;
  Display().Wait(300);
  // No window colour means that the application is gone from the screen; some saver colour tells a
  // running saver from a merely black screen.
  Display().Call([&] {
    saving = CountColor(0, 0, 639, 479, uint8_t(Settings.WindowColor)) == 0 &&
             CountColor(0, 0, 639, 479, uint8_t(Settings.SaverColor)) > 0;
  });
  Display().Key(Plain('q'));
  app->Run();
  EXPECT_TRUE(saving);
}

// The delay of 0 would start the saver at once, so this shows that the switch is tested regardless
// of the delay.
TEST_F(SaverTest, DisabledNeverStarts) {
  auto* app = new TestApplication;
  auto* view = new RecordingView(10, 10, 0);
  view->Commands[Plain('q')] = cmdQuit;
  app->Insert(view);
  Settings.SaverEnabled = 0;
  Settings.SaverDelay = 0;
  int frame_pixels = 0;
  Display().Wait(10 * 60 * 1000);
  Display().Call([&] { frame_pixels = CountColor(0, 0, 639, 479, uint8_t(Settings.WindowColor)); });
  Display().Key(Plain('q'));
  app->Run();
  EXPECT_GT(frame_pixels, 600 * 400);
}

// The clock is set before the application exists, so its idle time counts from 23:59:40. Half an
// hour later Now() is 1780 and the difference is 1780 - 86380 = -84600. The key 'x' renews
// LastActivity on the new day, and 61 seconds then exceed the delay of 60.
TEST_F(SaverTest, AcrossMidnightWaitsForTheNextInput) {
  SetVirtualTimeOfDay(24 * kHour - 20 * 1000);
  auto* app = new TestApplication;
  auto* view = new RecordingView(10, 10, 0);
  view->Commands[Plain('q')] = cmdQuit;
  app->Insert(view);
  Settings.SaverDelay = 60;
  // Both start with the opposite of the expected value, so a script call that never ran fails the
  // test.
  bool saving_before_input = true, saving_after_input = false;
  auto saving = [&] { return CountColor(0, 0, 639, 479, uint8_t(Settings.WindowColor)) == 0; };
  Display().Wait(30 * 60 * 1000);  // half an hour past midnight, idle
  Display().Call([&] { saving_before_input = saving(); });
  Display().Key(Plain('x'));
  Display().Wait(61 * 1000);
  Display().Call([&] { saving_after_input = saving(); });
  Display().Key(Plain('q'));
  app->Run();
  EXPECT_FALSE(saving_before_input);
  EXPECT_TRUE(saving_after_input);
}

// The saver starts after 30 seconds and 'a' arrives at 45. The key has to end the saver and also
// reach the view, and the application must be drawn and active again.
TEST_F(SaverTest, TheKeyThatStopsTheSaverReachesTheApplication) {
  auto* app = new TestApplication;
  auto* view = new RecordingView(10, 10, 0);
  view->Commands[Plain('q')] = cmdQuit;
  app->Insert(view);
  Settings.SaverDelay = 30;
  Display().Wait(45 * 1000);
  Display().Key(Plain('a'));
  Display().Call([&] {
    // The application is back on screen.
    EXPECT_GT(CountColor(0, 0, 639, 479, uint8_t(Settings.WindowColor)), 600 * 400);
  });
  Display().Key(Plain('q'));
  app->Run();
  EXPECT_EQ(view->Keys, (std::vector<uint16_t>{Plain('a'), Plain('q')}));
  EXPECT_NE(app->State & stActive, 0);
}

TEST_F(SaverTest, WithoutAMouseOnlyAKeyStopsIt) {
  // The driver is switched off before DetectMouse, which sets MousePresent from what it finds, and
  // both come before the application is built.
  MouseDriverSetInstalled(false);
  DetectMouse();
  ASSERT_EQ(MousePresent, 0);
  new TestApplication;
  EXPECT_EQ(MouseX(), 0);
  EXPECT_EQ(MouseY(), 0);
  const uint64_t started = ClockMilliseconds();
  Display().Wait(1500);
  Display().Key(Plain('k'));
  ScreenSaver();
  EXPECT_GE(ClockMilliseconds() - started, 1500u);
  EXPECT_TRUE(KeyPressed());
}

}  // namespace

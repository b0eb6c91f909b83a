// The headless display: script delivery, the virtual clock, exhaustion, snapshots.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/pc/bios_keyboard.h"
#include "platform/pc/clock.h"
#include "platform/display.h"
#include "platform/graphics/graph.h"
#include "platform/pc/mouse_driver.h"
#include "platform/graphics/screen.h"
#include "support/headless_fixture.h"

namespace {

class HeadlessDisplayTest : public HeadlessTest {};

std::vector<uint16_t> conditions;
void RecordCondition(uint16_t mask, uint16_t, int16_t, int16_t) { conditions.push_back(mask); }
// The program has not yet taken what the driver reported.
bool MouseBusy() { return !conditions.empty(); }

TEST_F(HeadlessDisplayTest, TheScriptCanBeSetBeforeTheDisplayOpens) {
  CloseGraph();
  ASSERT_NE(Headless(), nullptr);
  Headless()->Key(0x1E61);
  int driver = InstallUserDriver("HEADLESS", nullptr), mode = VGAHi;
  InitGraph(driver, mode, "");
  ASSERT_EQ(GraphResult(), grOk);
  EXPECT_EQ(BiosReadKey(), 0x1E61);
  EXPECT_TRUE(Display().ScriptDone());
}

TEST_F(HeadlessDisplayTest, AKeyGoesInOnlyAfterTheProgramTookThePreviousOne) {
  Display().Keys({0x1E61, 0x3062, 0x2E63});
  PumpDisplay();
  PumpDisplay();
  EXPECT_EQ(BiosKeyCount(), 1);
  EXPECT_EQ(BiosReadKey(), 0x1E61);
  PumpDisplay();
  EXPECT_EQ(BiosKeyCount(), 1);
  EXPECT_EQ(BiosReadKey(), 0x3062);
  EXPECT_EQ(BiosReadKey(), 0x2E63);
  EXPECT_TRUE(Display().ScriptDone());
}

TEST_F(HeadlessDisplayTest, MouseStepsWaitUntilTheDriverHasNothingPending) {
  conditions.clear();
  MouseDriverSetHandler(0xFFFF, RecordCondition);
  MouseDriverSetPendingProbe(MouseBusy);
  Display().Click(30, 40);
  Display().Key(0x011B);
  PumpDisplay();
  PumpDisplay();
  ASSERT_EQ(conditions.size(), 1u);
  EXPECT_EQ(conditions[0], mcMoved);
  conditions.clear();  // taken
  PumpDisplay();
  ASSERT_EQ(conditions.size(), 1u);
  EXPECT_EQ(conditions[0], mcLeftPressed);
  conditions.clear();
  PumpDisplay();
  ASSERT_EQ(conditions.size(), 1u);
  EXPECT_EQ(conditions[0], mcLeftReleased);
  EXPECT_EQ(BiosKeyCount(), 0);
  conditions.clear();
  PumpDisplay();
  EXPECT_EQ(BiosKeyCount(), 1);
  MouseDriverSetPendingProbe(nullptr);
  MouseDriverSetHandler(0, nullptr);
  uint16_t buttons;
  int16_t x, y;
  MouseDriverGetState(buttons, x, y);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
  EXPECT_EQ(buttons, 0);
}

TEST_F(HeadlessDisplayTest, RightAndMiddleButtonsPressWhereThePointerIs) {
  Display().MouseMove(200, 100);
  Display().MouseDown(1);
  Display().MouseDown(2);
  Display().Call([] {
    uint16_t buttons;
    int16_t x, y;
    MouseDriverGetState(buttons, x, y);
    EXPECT_EQ(buttons, 6);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 100);
  });
  Display().MouseUp(1);
  Display().MouseUp(2);
  while (!Display().ScriptDone()) PumpDisplay();
  uint16_t buttons;
  int16_t x, y;
  MouseDriverGetState(buttons, x, y);
  EXPECT_EQ(buttons, 0);
}

TEST_F(HeadlessDisplayTest, WaitDelaysTheNextStepOnTheVirtualClock) {
  const uint64_t start = ClockMilliseconds();
  Display().Key(0x1E61);
  Display().Wait(250);
  Display().Key(0x3062);
  EXPECT_EQ(BiosReadKey(), 0x1E61);
  EXPECT_EQ(BiosReadKey(), 0x3062);
  EXPECT_EQ(ClockMilliseconds() - start, 250u);  // idle waits stop at the due time
}

// An idle wait sleeps until something is due: input, or the time a loop asked
// for (the saver's due second, a running clock); never to a second of its own.
TEST_F(HeadlessDisplayTest, IdleWaitSleepsUntilTheTimeAskedFor) {
  SetVirtualTimeOfDay(12 * 3600 * 1000 + 250);
  const uint64_t start = ClockMilliseconds();
  WakeIdleAt(start + 4000);
  WakeIdleAt(start + 750);  // the earliest counts
  IdleWait();
  EXPECT_EQ(ClockMilliseconds() - start, 750u);
  WakeIdleAtTimeOfDay(12 * 3600 * 1000 + 3000);  // a time of day: 2 s from now
  IdleWait();
  EXPECT_EQ(ClockMilliseconds() - start, 2750u);
  WakeIdleAtTimeOfDay(12 * 3600 * 1000);  // behind the time of day: nothing asked
  Display().Wait(5000);  // a scripted step ends the wait, which asked for nothing
  Display().Key(0x1E61);
  while (BiosKeyCount() == 0) IdleWait();
  EXPECT_EQ(ClockMilliseconds() - start, 7750u);
  const uint64_t before = ClockMilliseconds();
  BiosReadKey();
  WakeIdleAt(before);  // due now: no time passes
  IdleWait();
  EXPECT_EQ(ClockMilliseconds(), before);
  Display().Wait(30);  // a scripted step due sooner ends the wait then
  Display().Key(0x3062);
  WakeIdleAt(before + 1000);
  while (BiosKeyCount() == 0) IdleWait();
  EXPECT_EQ(ClockMilliseconds() - before, 30u);
}

// With nothing asked for and nothing scripted, the wait ends the run at the idle
// limit rather than at a second.
TEST_F(HeadlessDisplayTest, AWaitForNothingEndsTheRunAtTheIdleLimit) {
  Display().SetIdleLimit(5000);
  const uint64_t start = ClockMilliseconds();
  EXPECT_THROW(IdleWait(), ScriptExhausted);
  EXPECT_EQ(ClockMilliseconds() - start, 5001u);
}

TEST_F(HeadlessDisplayTest, CallsRunInScriptOrderAndMayExtendTheScript) {
  std::vector<int> order;
  Display().Call([&] { order.push_back(1); });
  Display().Key(0x1E61);
  Display().Call([&] {
    order.push_back(2);
    EXPECT_FALSE(KeyPressed());  // a poll from inside a step does not deliver
    Display().Key(0x3062);
  });
  EXPECT_EQ(BiosReadKey(), 0x1E61);
  EXPECT_EQ(BiosReadKey(), 0x3062);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(HeadlessDisplayTest, AnEmptyScriptEndsAWaitWithScriptExhausted) {
  Display().SetIdleLimit(5000);
  Display().Key(0x1E61);
  EXPECT_EQ(BiosReadKey(), 0x1E61);
  EXPECT_THROW(BiosReadKey(), ScriptExhausted);
  EXPECT_THROW(Delay(10000), ScriptExhausted);  // delays count as waiting too
}

TEST_F(HeadlessDisplayTest, InputTheProgramNeverTakesEndsTheRunToo) {
  Display().SetIdleLimit(1000);
  Display().Keys({0x1E61, 0x3062});
  EXPECT_THROW(for (;;) IdleWait(), ScriptExhausted);  // polls the mouse only, say
}

// Delays well within the idle limit pass with an empty script, each costing
// exactly its virtual time.
TEST_F(HeadlessDisplayTest, ShortDelaysWithAnEmptyScriptAreFine) {
  const uint64_t start = ClockMilliseconds();
  EXPECT_NO_THROW(for (int i = 0; i < 100; ++i) Delay(100));
  EXPECT_EQ(ClockMilliseconds() - start, 100u * 100u);
  EXPECT_TRUE(Display().ScriptDone());
}

TEST_F(HeadlessDisplayTest, PumpCountsPresentsOfAChangedScreen) {
  PumpDisplay();
  const int presents = Display().Presents();
  PumpDisplay();
  EXPECT_EQ(Display().Presents(), presents);
  PutPixel(3, 3, 3);
  PumpDisplay();
  EXPECT_EQ(Display().Presents(), presents + 1);
  EXPECT_FALSE(TheScreen().Changed());
}

// Long work between polls: what is drawn is presented once it has waited a
// frame, never more than once a frame, and a quick update waits for the poll.
TEST_F(HeadlessDisplayTest, DrawingPresentsOnceAFrameDuringLongWorkOnly) {
  PumpDisplay();
  const int start = Display().Presents();
  for (int i = 0; i < 1000; ++i) PutPixel(i % 600, 10, i % 16);  // no time passes
  EXPECT_EQ(Display().Presents(), start);
  EXPECT_TRUE(TheScreen().Changed());
  PumpDisplay();
  EXPECT_EQ(Display().Presents(), start + 1);
  // 1600 ms of work drawing every millisecond: 100 frames of 16 ms, each change
  // shown 16 ms after the draw that made it.
  for (int ms = 0; ms < 1600; ++ms) {
    AdvanceVirtualClock(1);
    SetFillStyle(SolidFill, ms % 16);
    Bar(0, 0, ms % 600, 20);
  }
  const int during = Display().Presents() - start - 1;
  EXPECT_GE(during, 1600 / 17);
  EXPECT_LE(during, 100);
}

// Work that draws only now and then presents what it drew the frame after.
TEST_F(HeadlessDisplayTest, ARareDrawDuringLongWorkShowsTheFrameAfter) {
  PumpDisplay();
  const int start = Display().Presents();
  AdvanceVirtualClock(500);
  Line(0, 0, 100, 100);  // seen now: presented once it has waited a frame
  AdvanceVirtualClock(15);
  Line(0, 1, 100, 101);
  EXPECT_EQ(Display().Presents(), start);
  AdvanceVirtualClock(1);
  OutTextXY(10, 10, "x");
  EXPECT_EQ(Display().Presents(), start + 1);
  EXPECT_FALSE(TheScreen().Changed());
}

TEST_F(HeadlessDisplayTest, TheDisplayTellsTheDriverWhetherThereIsAPointer) {
  uint16_t buttons = 0;
  EXPECT_EQ(MouseDriverReset(buttons), 0xFFFF);
  EXPECT_GT(buttons, 0);
  Display().SetHasPointer(false);
  EXPECT_FALSE(Display().HasPointer());
  EXPECT_EQ(MouseDriverReset(buttons), 0);
  EXPECT_EQ(buttons, 0);
}

TEST_F(HeadlessDisplayTest, SnapshotsArePngFilesWithThePointer) {
  SetFillStyle(SolidFill, 1);
  Bar(0, 0, 639, 479);
  uint16_t buttons;
  MouseDriverReset(buttons);
  MouseDriverShow();
  const std::string path = Snapshot("headless_snapshot");
  std::ifstream in(path, std::ios::binary);
  char signature[8] = {};
  in.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  EXPECT_FALSE(Display().SaveSnapshot("/nonexistent-directory/x.png"));
  CloseGraph();
  EXPECT_FALSE(Headless()->SaveSnapshot(std::string(SNAPSHOT_DIR) + "/closed.png"));
}

}  // namespace

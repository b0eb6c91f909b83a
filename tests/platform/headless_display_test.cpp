// The headless display: script delivery, the virtual clock, exhaustion, snapshots.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/bios_keyboard.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/mouse_driver.h"
#include "platform/screen.h"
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

TEST_F(HeadlessDisplayTest, IdleWaitAdvancesTimeBoundedly) {
  const uint64_t start = ClockMilliseconds();
  IdleWait();
  const uint64_t waited = ClockMilliseconds() - start;
  EXPECT_GT(waited, 0u);
  EXPECT_LE(waited, 50u);
  Display().Key(0x1E61);  // due now: it arrives and no time passes
  const uint64_t before = ClockMilliseconds();
  IdleWait();
  EXPECT_EQ(ClockMilliseconds(), before);
  EXPECT_EQ(BiosKeyCount(), 1);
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

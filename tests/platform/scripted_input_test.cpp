// The services as the program meets them on the headless display.
#include <gtest/gtest.h>

#include <vector>

#include "platform/pc/bios_keyboard.h"
#include "platform/pc/clock.h"
#include "platform/graphics/cp437.h"
#include "platform/pc/mouse_driver.h"
#include "support/headless_fixture.h"

namespace {

class ScriptedInputTest : public HeadlessTest {};

TEST_F(ScriptedInputTest, TypedTextArrivesAsBiosCodes) {
  Display().Type("Oé !"_cp);
  Display().Key(0x011B);
  std::vector<uint16_t> codes;
  for (int i = 0; i < 5; ++i) codes.push_back(BiosReadKey());
  // High byte is the scan code, low byte the code page 437 character: é arrives as character 0x82
  // on key 0x03.
  EXPECT_EQ(codes, (std::vector<uint16_t>{0x184F, 0x0382, 0x3920, 0x0221, 0x011B}));
}

TEST_F(ScriptedInputTest, KeysDueDuringADelayArriveMeanwhile) {
  Display().Wait(50);
  Display().Key(0x4D00);
  // The key lies behind 50 ms of scripted waiting, so none is there until the 100 ms delay passes
  // that point.
  EXPECT_FALSE(BiosKeyWaiting());
  const uint64_t start = ClockMilliseconds();
  Delay(100);
  EXPECT_EQ(ClockMilliseconds() - start, 100u);
  EXPECT_EQ(BiosKeyCount(), 1);
  EXPECT_EQ(BiosReadKey(), 0x4D00);
}

TEST_F(ScriptedInputTest, WaitingForAKeyThatNeverComesFailsInsteadOfHanging) {
  Display().SetIdleLimit(1000);
  EXPECT_THROW(BiosReadKey(), ScriptExhausted);
}

// Global because the handler is a plain function with no context argument; the test clears it
// first.
std::vector<uint16_t> masks;
void Record(uint16_t mask, uint16_t, int16_t, int16_t) { masks.push_back(mask); }

TEST_F(ScriptedInputTest, ClicksReachTheDriversHandler) {
  masks.clear();
  MouseDriverSetHandler(0xFFFF, Record);
  Display().Click(100, 50);
  Display().Key(0x1C0D);
  EXPECT_EQ(BiosReadKey(), 0x1C0D);  // the script goes on once the mouse steps are taken
  // Removed before the first ASSERT, which returns on failure and would leave Record installed for
  // later tests.
  MouseDriverSetHandler(0, nullptr);
  ASSERT_FALSE(masks.empty());
  EXPECT_EQ(masks.front() & mcMoved, mcMoved);
  uint16_t buttons;
  int16_t column, row;
  MouseDriverGetState(buttons, column, row);
  EXPECT_EQ(column, 100);
  EXPECT_EQ(row, 50);
  // A click ends with the button released, so just the position remains.
  EXPECT_EQ(buttons, 0);
}

}  // namespace

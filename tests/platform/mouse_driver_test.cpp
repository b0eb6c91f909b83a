/*
 * Drives the mouse driver from both ends: MouseDriverHostInput plays the host reporting positions
 * and buttons, while the other calls are those of a program that sets limits, installs a handler
 * and shows the pointer. Input is clamped to the limits, compared with the previous state, and
 * passed to the handler as a mask of what changed. The driver's state is global, so the fixture
 * resets it before and after each test; the handler's calls collect in a vector that SetUp clears.
 */
#include "platform/pc/mouse_driver.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One handler call as received; the defaulted comparison lets whole sequences be checked at once.
struct Call {
  uint16_t mask, buttons;
  int16_t column, row;
  bool operator==(const Call&) const = default;
};
// Global because the handler gets no context argument through which it could reach the fixture.
std::vector<Call> calls;

void Record(uint16_t mask, uint16_t buttons, int16_t column, int16_t row) {
  calls.push_back({mask, buttons, column, row});
}

class MouseDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMouseDriver();
    calls.clear();
    uint16_t buttons;
    // The other tests need a driver with a pointer, so a failure here stops the test at once.
    ASSERT_EQ(MouseDriverReset(buttons), 0xFFFF);
    MouseDriverSetColumnRange(0, 639);
    MouseDriverSetRowRange(0, 479);
  }
  void TearDown() override { ResetMouseDriver(); }
};

TEST_F(MouseDriverTest, ResetReportsThreeButtonsAndHidesThePointer) {
  uint16_t buttons = 0;
  EXPECT_TRUE(MouseVectorSet());
  EXPECT_EQ(MouseDriverReset(buttons), 0xFFFF);
  EXPECT_EQ(buttons, 3);
  EXPECT_EQ(MouseDriverHideCounter(), -1);
  EXPECT_FALSE(MouseDriverCursor().visible);
}

TEST_F(MouseDriverTest, NoPointerOrNoDriverGivesNoButtons) {
  // 9 is a value the driver must overwrite; starting from 0 would hide a reset that left the count
  // alone.
  uint16_t buttons = 9;
  MouseDriverSetPointerPresent(false);
  EXPECT_EQ(MouseDriverReset(buttons), 0);
  EXPECT_EQ(buttons, 0);
  // The pointer comes back first, so that the missing driver alone explains the second 0.
  MouseDriverSetPointerPresent(true);
  MouseDriverSetInstalled(false);
  EXPECT_FALSE(MouseVectorSet());
  buttons = 9;
  EXPECT_EQ(MouseDriverReset(buttons), 0);
  EXPECT_EQ(buttons, 0);
}

// The pointer is visible only while the counter is 0. It starts at -1 after the reset, Show raises
// it to 0 at most, and each Hide lowers it, so two Hides need two Shows.
TEST_F(MouseDriverTest, ShowAndHideNestLikeTheDriversCounter) {
  MouseDriverShow();
  EXPECT_EQ(MouseDriverHideCounter(), 0);
  EXPECT_TRUE(MouseDriverCursor().visible);
  MouseDriverShow();  // never above 0
  EXPECT_EQ(MouseDriverHideCounter(), 0);
  MouseDriverHide();
  MouseDriverHide();
  EXPECT_EQ(MouseDriverHideCounter(), -2);
  MouseDriverShow();
  EXPECT_FALSE(MouseDriverCursor().visible);
  MouseDriverShow();
  EXPECT_TRUE(MouseDriverCursor().visible);
}

TEST_F(MouseDriverTest, TheHandlerGetsEveryChangeWithItsConditionMask) {
  // Sent before the handler is installed, so the first recorded call is the one-column move that
  // follows.
  MouseDriverHostInput(10, 20, 0);
  MouseDriverSetHandler(0xFFFF, Record);
  MouseDriverHostInput(11, 20, 0);
  MouseDriverHostInput(11, 20, 1);
  // A move and a release in one report make one call with both bits set.
  MouseDriverHostInput(12, 21, 0);
  MouseDriverHostInput(12, 21, 2);
  MouseDriverHostInput(12, 21, 0);
  MouseDriverHostInput(12, 21, 4);
  MouseDriverHostInput(12, 21, 4);  // nothing changed: no call
  MouseDriverHostInput(12, 21, 0);
  MouseDriverHostInput(12, 21, 3);
  const std::vector<Call> expected = {
      {mcMoved, 0, 11, 20},
      {mcLeftPressed, 1, 11, 20},
      {mcMoved | mcLeftReleased, 0, 12, 21},
      {mcRightPressed, 2, 12, 21},
      {mcRightReleased, 0, 12, 21},
      {mcMiddlePressed, 4, 12, 21},
      {mcMiddleReleased, 0, 12, 21},
      {mcLeftPressed | mcRightPressed, 3, 12, 21},
  };
  EXPECT_EQ(calls, expected);
  uint16_t buttons;
  int16_t column, row;
  MouseDriverGetState(buttons, column, row);
  EXPECT_EQ(buttons, 3);
  EXPECT_EQ(column, 12);
  EXPECT_EQ(row, 21);
}

// The installed mask decides whether the handler is called, not what it is told: a left press that
// comes with a move also reports mcMoved.
TEST_F(MouseDriverTest, TheHandlerIsCalledOnlyForItsConditionsAndCanBeRemoved) {
  MouseDriverSetHandler(mcLeftPressed, Record);
  MouseDriverHostInput(100, 100, 0);
  MouseDriverHostInput(101, 100, 1);
  MouseDriverHostInput(101, 100, 0);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (Call{mcMoved | mcLeftPressed, 1, 101, 100}));
  MouseDriverSetHandler(0, nullptr);
  MouseDriverHostInput(101, 100, 1);
  EXPECT_EQ(calls.size(), 1u);
  // A reset removes the handler too.
  MouseDriverSetHandler(0xFFFF, Record);
  uint16_t count;
  MouseDriverReset(count);
  MouseDriverHostInput(5, 5, 0);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(MouseDriverTest, PositionsAreClampedToTheLimits) {
  MouseDriverSetHandler(0xFFFF, Record);
  MouseDriverSetColumnRange(99, 10);  // given the wrong way round
  MouseDriverSetRowRange(5, 49);
  // The limits are now columns 10 to 99 and rows 5 to 49, so (500, -3) lands on (99, 5).
  MouseDriverHostInput(500, -3, 0);
  uint16_t buttons;
  int16_t column, row;
  MouseDriverGetState(buttons, column, row);
  EXPECT_EQ(column, 99);
  EXPECT_EQ(row, 5);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (Call{mcMoved, 0, 99, 5}));
  MouseDriverHostInput(600, -10, 0);  // still at the corner: no change
  EXPECT_EQ(calls.size(), 1u);
  MouseDriverSetColumnRange(0, 50);  // a narrower range moves the pointer in
  MouseDriverGetState(buttons, column, row);
  EXPECT_EQ(column, 50);
}

TEST_F(MouseDriverTest, InputWithoutAPointerIsIgnored) {
  MouseDriverSetHandler(0xFFFF, Record);
  MouseDriverSetPointerPresent(false);
  MouseDriverHostInput(30, 30, 1);
  EXPECT_TRUE(calls.empty());
}

TEST_F(MouseDriverTest, ThePendingProbeIsAskedWhenSet) {
  EXPECT_FALSE(MouseDriverEventsPending());
  MouseDriverSetPendingProbe([] { return true; });
  EXPECT_TRUE(MouseDriverEventsPending());
  MouseDriverSetPendingProbe(nullptr);
  EXPECT_FALSE(MouseDriverEventsPending());
}

TEST_F(MouseDriverTest, ThePointerIsPaintedFromTheMasksAtItsHotSpot) {
  // The first 16 words are the screen mask, which is ANDed with the picture, and the next 16 the
  // cursor mask, which is XORed into it. Bit 15 is the leftmost column, so 0x0FFF clears columns 0
  // to 3 and 0x3000 sets columns 2 and 3.
  uint16_t masks[32];
  for (int i = 0; i < 16; ++i) {
    masks[i] = 0xFFFF;
    masks[16 + i] = 0x0000;
  }
  masks[0] = 0x0FFF;       // columns 0..3: screen cleared
  masks[16] = 0x3000;      // columns 2..3: then set
  masks[16 + 1] = 0x8000;  // row 1 column 0: screen kept and inverted
  // With the hot spot at column 1, row 0 and the pointer at (5, 5), the image's left column falls
  // on x = 4 and its top row on y = 5.
  MouseDriverSetCursor(1, 0, masks);
  MouseDriverHostInput(5, 5, 0);
  MouseCursorImage image = MouseDriverCursor();
  EXPECT_EQ(image.hot_x, 1);
  EXPECT_EQ(image.masks[0], 0x0FFF);

  constexpr int W = 16, H = 16;
  constexpr uint32_t kBack = 0x123456;
  uint32_t picture[W * H];
  const auto fresh = [&] {
    for (uint32_t& p : picture) p = kBack;
  };
  fresh();
  DrawMouseCursor(picture, W, H);  // hidden: nothing drawn
  for (uint32_t p : picture) ASSERT_EQ(p, kBack);

  MouseDriverShow();
  DrawMouseCursor(picture, W, H);
  // Takes picture coordinates: (4, 6) is image column 0, row 1, the inverted pixel.
  const auto at = [&](int x, int y) { return picture[y * W + x]; };
  EXPECT_EQ(at(4, 5), 0x000000u);  // 0/0 black
  EXPECT_EQ(at(5, 5), 0x000000u);
  EXPECT_EQ(at(6, 5), 0xFFFFFFu);  // 0/1 white
  EXPECT_EQ(at(7, 5), 0xFFFFFFu);
  EXPECT_EQ(at(8, 5), kBack);      // 1/0 transparent
  EXPECT_EQ(at(4, 6), kBack ^ 0xFFFFFFu);  // 1/1 inverted
  EXPECT_EQ(at(3, 5), kBack);
  EXPECT_EQ(at(4, 4), kBack);

  // Partly outside the picture: clipped, never written out of bounds.
  fresh();
  // The image now starts at x = -1, so its column 0 is cut off; (0, 0) shows column 1, black, and
  // (1, 0) shows column 2, white.
  MouseDriverHostInput(0, 0, 0);
  DrawMouseCursor(picture, W, H);
  EXPECT_EQ(at(0, 0), 0x000000u);
  EXPECT_EQ(at(1, 0), 0xFFFFFFu);
  MouseDriverHostInput(639, 479, 0);
  DrawMouseCursor(picture, W, H);
}

}  // namespace

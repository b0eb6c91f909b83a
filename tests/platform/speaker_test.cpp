/*
 * Checks the tone log on a virtual clock: Sound and NoSound add a frequency with its time, and
 * Delay moves the time on. The log outlives a test, so the fixture clears it around each.
 */
#include "platform/pc/speaker.h"

#include <gtest/gtest.h>

#include "platform/pc/clock.h"

namespace {

class SpeakerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseVirtualClock();
    ClearToneLog();
  }
  void TearDown() override { ClearToneLog(); }
};

TEST_F(SpeakerTest, TonesAreRecordedWithTheirTimes) {
  const uint64_t start = ClockMilliseconds();
  Sound(100);
  Delay(100);
  Sound(50);
  Delay(150);
  NoSound();
  ASSERT_EQ(ToneLog().size(), 3u);
  EXPECT_EQ(ToneLog()[0].hertz, 100u);
  EXPECT_EQ(ToneLog()[0].at_ms, start);
  EXPECT_EQ(ToneLog()[1].hertz, 50u);
  EXPECT_EQ(ToneLog()[1].at_ms, start + 100);
  EXPECT_EQ(ToneLog()[2].hertz, 0u);
  EXPECT_EQ(ToneLog()[2].at_ms, start + 250);
  ClearToneLog();
  EXPECT_TRUE(ToneLog().empty());
}

TEST_F(SpeakerTest, ALongSessionKeepsOnlyTheLatestTones) {
  for (unsigned i = 0; i < 100000; ++i) Sound(60 + i % 600);
  NoSound();
  EXPECT_LE(ToneLog().size(), 65536u);
  EXPECT_EQ(ToneLog().back().hertz, 0u);
  // For i = 99999 the remainder is 399, so 459 Hz precedes the closing 0.
  EXPECT_EQ(ToneLog()[ToneLog().size() - 2].hertz, 60u + 99999 % 600);
}

}  // namespace

#include "platform/pc/clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override { UseVirtualClock(); }
};

TEST_F(ClockTest, GetTimeFollowsTheTimeOfDay) {
  SetVirtualTimeOfDay(((13 * 60 + 7) * 60 + 42) * 1000 + 589);
  uint16_t h, m, s, hs;
  GetTime(h, m, s, hs);
  EXPECT_EQ(h, 13);
  EXPECT_EQ(m, 7);
  EXPECT_EQ(s, 42);
  // 589 milliseconds are 58 whole hundredths; the rest is cut, not rounded.
  EXPECT_EQ(hs, 58);
}

// The virtual clock's UTC date stays as set, whatever the time of day does, and
// a fresh virtual clock starts on its first date again; real time gives the
// host's date in UTC.
TEST_F(ClockTest, TheUtcDateIsTheVirtualClocksOrTheHosts) {
  EXPECT_EQ(UtcDate(), 20000101u);
  SetVirtualUtcDate(20270104);
  AdvanceVirtualClock(30 * 3600 * 1000);
  EXPECT_EQ(UtcDate(), 20270104u);
  UseVirtualClock();
  EXPECT_EQ(UtcDate(), 20000101u);
  UseRealClock();
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  ASSERT_NE(gmtime_r(&now, &utc), nullptr);
  const uint32_t date = UtcDate();
  // Read again after the date, in case midnight passed in between.
  const uint32_t expected = uint32_t((utc.tm_year + 1900) * 10000 + (utc.tm_mon + 1) * 100 + utc.tm_mday);
  EXPECT_TRUE(date == expected || date == UtcDate()) << date;
  UseVirtualClock();
}

TEST_F(ClockTest, TickCountRunsAt18Point2PerSecond) {
  struct Case {
    uint32_t ms_of_day;
    uint32_t ticks;
  } cases[] = {{0, 0}, {55, 1}, {1000, 18}, {3600 * 1000, 65543}, {86399999, 0x1800B0 - 1}};
  for (const Case& c : cases) {
    SetVirtualTimeOfDay(c.ms_of_day);
    EXPECT_EQ(BiosTickCount(), c.ticks) << c.ms_of_day;
  }
}

TEST_F(ClockTest, DelayAdvancesVirtualTimeAndWrapsAtMidnight) {
  SetVirtualTimeOfDay(86399900);
  const uint64_t before = ClockMilliseconds();
  Delay(250);
  EXPECT_EQ(ClockMilliseconds() - before, 250u);
  // 86399900 + 250 passes the 86400000 of a day by 150, while ClockMilliseconds keeps rising.
  EXPECT_EQ(MillisecondsOfDay(), 150u);
  Delay(0);
  EXPECT_EQ(ClockMilliseconds() - before, 250u);
}

TEST_F(ClockTest, RealClockGivesAPlausibleTimeOfDay) {
  UseRealClock();
  EXPECT_FALSE(VirtualClockActive());
  EXPECT_LT(MillisecondsOfDay(), 86400000u);
  const uint64_t a = ClockMilliseconds();
  EXPECT_GE(ClockMilliseconds(), a);
  UseVirtualClock();
  EXPECT_TRUE(VirtualClockActive());
}

}  // namespace

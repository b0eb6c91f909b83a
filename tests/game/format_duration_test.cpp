/*
 * Checks FormatDuration around the minute: 59 stays seconds, 125 gives 2 and 5, 3600 gives 60
 * minutes.
 */
#include <gtest/gtest.h>

#include "game/format_duration.h"

TEST(FormatDurationTest, MinutesAppearFromSixtySeconds) {
  const struct {
    int32_t seconds;
    const char* text;
  } cases[] = {
      {0, "0\""}, {42, "42\""}, {59, "59\""}, {60, "1'0\""}, {125, "2'5\""}, {3600, "60'0\""},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDuration(c.seconds), c.text) << c.seconds;
}

/*
 * Checks small helpers: number formatting, minimum and maximum, byte moves, standard output and
 * the signal tone. The tone test alone needs the headless fixture, because it reads the clock and
 * the tone log.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/utilities/utilities.h"
#include "platform/pc/clock.h"
#include "platform/graphics/cp437.h"
#include "platform/pc/speaker.h"
#include "support/headless_fixture.h"

TEST(IntToStrWidths, RightAlignedWithBlanks) {
  // The width is a minimum and cuts nothing: 12345 in width 3 keeps its five characters. INT32_MIN
  // takes 11 characters, so width 12 adds one blank; its magnitude does not fit in int32_t.
  const struct {
    int32_t value;
    uint8_t width;
    const char* text;
  } cases[] = {
      {5, 0, "5"},           {5, 3, "  5"},       {-12, 5, "  -12"},
      {12345, 3, "12345"},   {0, 1, "0"},         {2147483647, 0, "2147483647"},
      {INT32_MIN, 12, " -2147483648"},
  };
  for (const auto& c : cases) EXPECT_EQ(IntToStr(c.value, c.width), c.text) << c.value << ":" << int(c.width);
  EXPECT_EQ(IntToStr(7, 255).size(), 255u);
}

TEST(MinimumAndMaximum, SignedAndUnsigned) {
  EXPECT_EQ(Max(-1, 1), 1);
  EXPECT_EQ(Min(-1, 1), -1);
  EXPECT_EQ(Max(-32768, -32767), -32767);
  EXPECT_EQ(Min(32767, 32767), 32767);
  // Read as signed values, 255 and 0xFFFF would be -1 and lose to 1.
  EXPECT_EQ(MaxByte(255, 1), 255);
  EXPECT_EQ(MaxWord(0xFFFF, 1), 0xFFFF);
}

TEST(MoveBytesCopy, OverlapEitherWay) {
  char forward[] = "abcdefgh";
  MoveBytes(forward + 2, forward, 5);  // source after destination
  EXPECT_STREQ(forward, "cdefgfgh");
  char backward[] = "abcdefgh";
  // Copying from the front would read bytes already overwritten and give "abababah".
  MoveBytes(backward, backward + 2, 5);  // source before destination
  EXPECT_STREQ(backward, "ababcdeh");
  char apart[4] = "xyz";
  MoveBytes("ab", apart + 1, 2);
  EXPECT_STREQ(apart, "xab");
  MoveBytes(nullptr, nullptr, 0);  // nothing to copy
}

TEST(StandardOutput, WritesTheTextAsIs) {
  testing::internal::CaptureStdout();
  // The _cp text is in code page 437, yet the output is expected in UTF-8, with the control
  // characters unchanged.
  WriteStdout("Erreur : mémoire insuffisante\a\r\n"_cp);
  WriteStdout("");
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "Erreur : mémoire insuffisante\a\r\n");
}

class SignalToneTest : public HeadlessTest {};

TEST_F(SignalToneTest, TwoTonesThenSilence) {
  ClearToneLog();
  const uint64_t start = ClockMilliseconds();
  SignalTone();
  const std::vector<ToneChange>& log = ToneLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].hertz, 100u);
  EXPECT_EQ(log[0].at_ms, start);
  EXPECT_EQ(log[1].hertz, 50u);
  EXPECT_EQ(log[1].at_ms, start + 100);
  EXPECT_EQ(log[2].hertz, 0u);
  EXPECT_EQ(log[2].at_ms, start + 250);
  // 100 ms at 100 Hz and 150 ms at 50 Hz: the clock has moved on by both when SignalTone returns.
  EXPECT_EQ(ClockMilliseconds(), start + 250);
}

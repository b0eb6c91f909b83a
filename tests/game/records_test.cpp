// The records' table and the options' file that keeps them: merging two games'
// records, the bounds, the file's two versions and what a damaged file gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "game/extras_file.h"
#include "game/records.h"

namespace {

// Day 0 stands for the record of a size, another day for that date's maze. Date is the same in
// every record, so it never tells two of them apart.
MazeRecord Won(int width, int height, uint32_t seconds, int64_t won_at, uint32_t day = 0, uint32_t number = 7) {
  MazeRecord record;
  record.Width = uint8_t(width);
  record.Height = uint8_t(height);
  record.Day = day;
  record.Seconds = seconds;
  record.Number = number;
  record.Date = 20270104;
  record.WonAt = won_at;
  return record;
}

TEST(Records, MergingKeepsTheBetterTimeOfEachSizeAndDateAndDropsWhatWasErased) {
  struct Case {
    const char* what;
    RecordTable a, b, merged;
  };
  // The faster win is also the later one, 1000 against 900, so a merge that went by the moment of
  // the win alone would keep the wrong record.
  const MazeRecord fast = Won(10, 8, 40, 1000), slow = Won(10, 8, 50, 900);
  const MazeRecord other = Won(20, 18, 70, 1100), day = Won(40, 36, 90, 1200, 20270104);
  // The number before each list of records is the moment of the last erasure, which drops earlier
  // wins from both tables. In the last case the 40 s win at 1000 falls to the erasure at 1050, so
  // the slower 60 s won at 1060 remains.
  const Case cases[] = {
      {"the faster of one size", {0, {slow}}, {0, {fast}}, {0, {fast}}},
      {"either way round", {0, {fast}}, {0, {slow}}, {0, {fast}}},
      {"the same time: the earlier win", {0, {Won(10, 8, 40, 1000, 0, 1)}}, {0, {Won(10, 8, 40, 800, 0, 2)}},
       {0, {Won(10, 8, 40, 800, 0, 2)}}},
      {"sizes and days side by side, in order", {0, {day, other}}, {0, {fast}}, {0, {fast, other, day}}},
      {"a day's record beside its size's", {0, {Won(40, 36, 95, 1300)}}, {0, {day}},
       {0, {Won(40, 36, 95, 1300), day}}},
      {"an erasure takes what was won until then", {0, {fast, other}}, {1050, {}}, {1050, {other}}},
      {"and keeps what was won after it", {1050, {Won(10, 8, 60, 1060)}}, {0, {fast}},
       {1050, {Won(10, 8, 60, 1060)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MergeRecords(c.a, c.b), c.merged);
  }
}

TEST(Records, TheTableKeepsItsBoundsDroppingTheLeastRecentSizesAndTheOldestDays) {
  RecordTable table;
  // 70 sizes won one after the other, and 40 days.
  for (int i = 0; i < 70; ++i) table.Records.push_back(Won(10 + i, 8, 100, 1000 + i));
  // Win moments fall as the days rise: 20260101 is won at 5000, 20260140 at 4961. The nine days
  // dropped below are thus the ones won last, which shows that days are kept by date, not by the
  // moment of the win.
  for (int i = 0; i < 40; ++i) table.Records.push_back(Won(40, 36, 100, 5000 - i, 20260101 + uint32_t(i)));
  const RecordTable kept = MergeRecords(table, RecordTable{});
  ASSERT_EQ(kept.Records.size(), kMostSizeRecords + kMostDayRecords);
  // The sizes first, narrowest first: the six first won are gone.
  EXPECT_EQ(kept.Records.front().Width, 16);
  EXPECT_EQ(kept.Records[kMostSizeRecords - 1].Width, 79);
  // Then the days from the latest: the nine oldest are gone.
  EXPECT_EQ(kept.Records[kMostSizeRecords].Day, 20260140u);
  EXPECT_EQ(kept.Records.back().Day, 20260110u);
  // A new record always finds its place.
  RecordTable full = kept;
  // The sizes' part is already full, so the unchanged count below means that another record gave
  // up its place to this one.
  EXPECT_TRUE(EnterRecord(full, Won(100, 90, 500, 9000)));
  EXPECT_NE(RecordOfSize(full, 100, 90), nullptr);
  EXPECT_EQ(full.Records.size(), kept.Records.size());
}

TEST(Records, AWinIsARecordOnlyWhenItBeatsTheSizesTime) {
  RecordTable table;
  EXPECT_TRUE(EnterRecord(table, Won(10, 8, 50, 1000)));
  EXPECT_FALSE(EnterRecord(table, Won(10, 8, 50, 1100)));  // as fast is not better
  EXPECT_FALSE(EnterRecord(table, Won(10, 8, 51, 1200)));
  EXPECT_TRUE(EnterRecord(table, Won(10, 8, 49, 1300)));
  ASSERT_EQ(table.Records.size(), 1u);
  EXPECT_EQ(table.Records[0].Seconds, 49u);
  EXPECT_EQ(table.Records[0].WonAt, 1300);
}

TEST(Records, ALineOfTheListGivesTheSizeTheTimeTheNumberAndTheDate) {
  // 83 s shows as 1:23, while 3723 s is 3600 + 2 x 60 + 3 and gains an hour, 1:02:03. The time
  // ends at the same column in each line and the number is padded to ten places, the width of the
  // largest 32-bit value, so the dates line up.
  EXPECT_EQ(RecordLine(Won(40, 36, 83, 0, 0, 48213)), "40 x 36      1:23  n\xF8 48213      04/01/2027");
  EXPECT_EQ(RecordLine(Won(100, 90, 3723, 0, 0, 4294967295u)), "100 x 90  1:02:03  n\xF8 4294967295 04/01/2027");
  // The maze of the day shows its own date.
  EXPECT_EQ(RecordLine(Won(40, 36, 5, 0, 20261231, 1)), "Jour         0:05  n\xF8 1          31/12/2026");
}

TEST(ExtrasFile, BothVersionsReadBackWhatWasWritten) {
  uint8_t flags = 0xFF;
  RecordTable records{5, {Won(10, 8, 1, 9)}};
  // No record: the first version, as before records were kept.
  EXPECT_EQ(ExtrasBytes(exTrail, RecordTable{}), (std::vector<uint8_t>{'Q', 'X', 1, 1}));
  ASSERT_TRUE(ReadExtras({'Q', 'X', 1, 3}, flags, records));
  EXPECT_EQ(flags, exTrail | exLoupe);
  EXPECT_EQ(records, RecordTable{});
  // Records: the second, the flags where they were.
  const RecordTable table{1234, {Won(10, 8, 42, 2000, 0, 48213), Won(100, 90, 86399, 2001),
                                 Won(40, 36, 0, 2002, 20270104, 99)}};
  const std::vector<uint8_t> bytes = ExtrasBytes(exLoupe, table);
  // Four bytes hold the signature, version and flags, ten more the erasure's moment and the count
  // of records (at index 12), then each record takes 28: 14 + 3 x 28 = 98.
  ASSERT_EQ(bytes.size(), kExtrasHeaderSize + kExtrasRecordsHeaderSize + 3u * kExtrasRecordSize);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{'Q', 'X', 2, 2}));
  // The first record's bytes, little-endian.
  const std::vector<uint8_t> first(bytes.begin() + 14, bytes.begin() + 14 + 28);
  // After width, height and two zero bytes come four bytes each for day, seconds, number and date,
  // then eight for the win's moment. 48213 is 0xBC55, 20270104 is 0x01354C18 and 2000 is 0x07D0.
  EXPECT_EQ(first, (std::vector<uint8_t>{10, 8,    0,    0,    0, 0, 0, 0, 42, 0, 0, 0, 0x55, 0xBC,
                                         0, 0, 0x18, 0x4C, 0x35, 1, 0xD0, 7, 0, 0, 0, 0, 0, 0}));
  ASSERT_TRUE(ReadExtras(bytes, flags, records));
  EXPECT_EQ(flags, exLoupe);
  EXPECT_EQ(records, table);
  // An erasure alone is kept too.
  ASSERT_TRUE(ReadExtras(ExtrasBytes(0, RecordTable{77, {}}), flags, records));
  // The first version's four bytes have no room for the erasure's moment, so a table without
  // records still needs the second version when it has one.
  EXPECT_EQ(records, (RecordTable{77, {}}));
}

TEST(ExtrasFile, ADamagedFileGivesNoOptionAndNoRecordAndUnsoundRecordsAreLeftOut) {
  const RecordTable table{0, {Won(10, 8, 42, 2000), Won(20, 18, 60, 2001)}};
  const std::vector<uint8_t> sound = ExtrasBytes(exTrail, table);
  const auto with = [&](size_t at, uint8_t value) {
    std::vector<uint8_t> bytes = sound;
    bytes[at] = value;
    return bytes;
  };
  // Two records make 14 + 2 x 28 = 70 bytes and the length must match the count exactly: 69 and 71
  // are refused, and so is a count of 3, which would need 98.
  std::vector<uint8_t> shorter(sound.begin(), sound.end() - 1), longer = sound;
  longer.push_back(0);
  std::vector<uint8_t> random(sound.size());
  std::mt19937 generator(5);
  for (uint8_t& byte : random) byte = uint8_t(generator());
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case damaged[] = {
      {"empty", {}},
      {"three bytes", {'Q', 'X', 1}},
      {"the first version, long", {'Q', 'X', 1, 1, 0}},
      {"the second, with no records' header", {'Q', 'X', 2, 1}},
      {"a byte short", shorter},
      {"a byte long", longer},
      {"a count past the bytes", with(12, 3)},
      {"another signature", with(1, 'Y')},
      {"a version to come", with(2, 3)},
      {"random bytes", random},
  };
  for (const Case& c : damaged) {
    SCOPED_TRACE(c.what);
    uint8_t flags = 0xFF;
    // Both outputs start with other values because a refused file must still reset them, not leave
    // them as they were.
    RecordTable records{1, {Won(10, 8, 1, 9)}};
    EXPECT_FALSE(ReadExtras(c.bytes, flags, records));
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(records, RecordTable{});
  }
  // Records no game makes are left out; the rest of the file stands.
  struct Unsound {
    const char* what;
    size_t at;  // in the first record
    uint8_t value;
  };
  // Offset 11 is the top byte of the seconds: a 1 there turns 42 into 16777258, far past a day's
  // 86399. Offset 27 is the top byte of the win's moment, where 0x80 sets the sign.
  const Unsound unsound[] = {
      {"a width below 10", 0, 9},   {"a width past 100", 0, 101}, {"a height below 8", 1, 7},
      {"a height past 90", 1, 91},  {"a day in month 13", 5, 0x30}, {"a time of a day", 11, 1},
      {"no date", 19, 0},           {"a win before 1970", 27, 0x80},
  };
  for (const Unsound& u : unsound) {
    SCOPED_TRACE(u.what);
    std::vector<uint8_t> bytes = with(14 + u.at, u.value);
    // Clearing the top byte alone would leave 20270104 - 16777216 = 3492888, which is not zero, so
    // all four bytes of the date are cleared.
    if (u.at == 19) std::fill(bytes.begin() + 14 + 16, bytes.begin() + 14 + 20, 0);
    uint8_t flags = 0;
    RecordTable records;
    ASSERT_TRUE(ReadExtras(bytes, flags, records));
    EXPECT_EQ(flags, exTrail);
    EXPECT_EQ(records, (RecordTable{0, {Won(20, 18, 60, 2001)}}));
  }
  // Flags the game does not know are not taken.
  uint8_t flags = 0;
  RecordTable records;
  ASSERT_TRUE(ReadExtras(with(3, 0xFF), flags, records));
  EXPECT_EQ(flags, exTrail | exLoupe);
}

}  // namespace

/*
 * Keeps the table of best times and the short-lived news of a new record. A win enters through
 * EnterRecord, which leaves order, duplicates, erasures and limits to MergeRecords. The news is a
 * state of its own beside the table: AnnounceRecord opens it with no end, StartRecordNews sets its
 * seconds running, and RecordTitleText and RecordNewsEnd read it against the second of the day.
 */
#include "game/records.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <ctime>

#include "game/maze_clock.h"
#include "platform/pc/clock.h"

RecordTable Records;

namespace {

// How long the title announces a new record, in seconds.
constexpr int32_t kNewsSeconds = 10;

constexpr int kLeastWidth = 10, kMostWidth = 100;
constexpr int kLeastHeight = 8, kMostHeight = 90;

// When localtime fails the date is 0, which SoundDate refuses, so SoundRecord turns down a win
// stamped with it.
RecordMoment HostMoment() {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  const uint32_t date =
      local == nullptr ? 0 : uint32_t((local->tm_year + 1900) * 10000 + (local->tm_mon + 1) * 100 + local->tm_mday);
  return {int64_t(now), date};
}

bool SoundDate(uint32_t date) {
  // Splits yyyymmdd by division: 20270104 gives year 2027, month 202701 % 100 = 1 and day 4.
  const uint32_t year = date / 10000, month = date / 100 % 100, day = date % 100;
  return year >= 1970 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// Better: the shorter time, then the earlier win, then the smaller number.
bool Better(const MazeRecord& a, const MazeRecord& b) {
  if (a.Seconds != b.Seconds) return a.Seconds < b.Seconds;
  if (a.WonAt != b.WonAt) return a.WonAt < b.WonAt;
  return a.Number < b.Number;
}

// The order shown: the sizes by width and height, then the days from the latest.
bool ShownBefore(const MazeRecord& x, const MazeRecord& y) {
  if ((x.Day == 0) != (y.Day == 0)) return x.Day == 0;
  if (x.Day != y.Day) return x.Day > y.Day;
  return x.Width != y.Width ? x.Width < y.Width : x.Height < y.Height;
}

// The new record the title announces: its size, and from when (-1: the win's
// box is still open).
struct {
  bool Shown = false;
  int Width = 0, Height = 0;
  int32_t At = -1;
} news;

// Seconds of the day from `at` to `now`, across midnight.
int32_t Since(int32_t at, int32_t now) {
  // The seconds start again at midnight: from 86395 to 5 the difference is -86390, and a day added
  // makes it 10.
  const int32_t elapsed = now - at;
  return elapsed < 0 ? elapsed + kSecondsPerDay : elapsed;
}

bool NewsShown(int width, int height, int32_t now) {
  return news.Shown && news.Width == width && news.Height == height &&
         (news.At < 0 || Since(news.At, now) < kNewsSeconds);
}

}  // namespace

RecordMoment (*RecordClock)() = HostMoment;

bool SoundRecord(const MazeRecord& record) {
  return record.Width >= kLeastWidth && record.Width <= kMostWidth && record.Height >= kLeastHeight &&
         record.Height <= kMostHeight && record.Seconds < uint32_t(kSecondsPerDay) && SoundDate(record.Date) &&
         (record.Day == 0 || SoundDate(record.Day)) && record.WonAt >= 0;
}

RecordTable MergeRecords(const RecordTable& a, const RecordTable& b) {
  RecordTable merged;
  // The later mark rules both tables, so a copy from before an erasure cannot bring its records
  // back.
  merged.ErasedAt = std::max(a.ErasedAt, b.ErasedAt);
  std::vector<MazeRecord>& records = merged.Records;
  for (const RecordTable* table : {&a, &b})
    for (const MazeRecord& record : table->Records) {
      if (record.WonAt <= merged.ErasedAt) continue;
      const auto same = std::find_if(records.begin(), records.end(),
                                     [&](const MazeRecord& kept) { return kept.SameKey(record); });
      // upper_bound needs the list already in ShownBefore's order, while the records may arrive in
      // any. A better one takes its rival's place without a new sort: both have the same size and
      // day, which is all that the order compares.
      if (same == records.end())
        records.insert(std::upper_bound(records.begin(), records.end(), record, ShownBefore), record);
      else if (Better(record, *same))
        *same = record;
    }
  // Past the bounds, the least recently won size goes, and the oldest days.
  const auto days = std::find_if(records.begin(), records.end(), [](const MazeRecord& r) { return r.Day != 0; });
  // The days are cut before the sizes, while this iterator still holds: erasing a size moves
  // everything behind it. They stand latest first, so the tail is the oldest.
  if (size_t(records.end() - days) > kMostDayRecords) records.erase(days + kMostDayRecords, records.end());
  // The count shrinks with each erasure, which keeps the search among the sizes and off the days
  // behind them.
  for (size_t sizes = size_t(days - records.begin()); sizes > kMostSizeRecords; --sizes)
    records.erase(std::min_element(records.begin(), records.begin() + std::ptrdiff_t(sizes),
                                   [](const MazeRecord& x, const MazeRecord& y) { return x.WonAt < y.WonAt; }));
  return merged;
}

bool EnterRecord(RecordTable& table, const MazeRecord& win) {
  const auto same = std::find_if(table.Records.begin(), table.Records.end(),
                                 [&](const MazeRecord& kept) { return kept.SameKey(win); });
  // A win equal in time, moment and number is not better, so entering the same one twice returns
  // false the second time.
  if (same != table.Records.end() && !Better(win, *same)) return false;
  // The merge takes the later erasure mark, so the 0 here does not undo the table's own.
  table = MergeRecords(table, RecordTable{0, {win}});
  return true;
}

// The pointer leads into the table's own vector: use it before the table changes again.
const MazeRecord* RecordOfSize(const RecordTable& table, int width, int height) {
  for (const MazeRecord& record : table.Records)
    if (record.Day == 0 && record.Width == width && record.Height == height) return &record;
  return nullptr;
}

std::string RecordTitleText(int width, int height, int32_t now) {
  if (NewsShown(width, height, now)) return " — record !";
  const MazeRecord* record = RecordOfSize(Records, width, height);
  return record != nullptr ? " — record " + FormatClock(int32_t(record->Seconds)) : "";
}

void SetRecords(const RecordTable& table) {
  Records = table;
  ForgetRecordNews();
}

void AnnounceRecord(int width, int height) { news = {true, width, height, -1}; }

void ForgetRecordNews() { news.Shown = false; }

void StartRecordNews(int32_t now) {
  // Only news still without a start gets one, so a second call does not make it last longer.
  if (news.Shown && news.At < 0) news.At = now;
}

int32_t RecordNewsEnd(int32_t now) {
  if (news.At < 0 || !NewsShown(news.Width, news.Height, now)) return -1;
  // News begun at 86395 ends at 86405 % 86400 = 5, just after midnight.
  return (news.At + kNewsSeconds) % kSecondsPerDay;
}

std::string RecordLine(const MazeRecord& record) {
  const auto date = [](uint32_t d) {
    char text[16];
    std::snprintf(text, sizeof text, "%02u/%02u/%04u", d % 100, d / 100 % 100, d / 10000);
    return std::string(text);
  };
  char key[16];
  if (record.Day != 0)
    std::snprintf(key, sizeof key, "%s", "Jour");
  else
    std::snprintf(key, sizeof key, "%u x %u", unsigned(record.Width), unsigned(record.Height));
  char line[80];
  // A day's record shows the date of its maze, a size's record the date of the win. F8 is the
  // degree sign in code page 437.
  std::snprintf(line, sizeof line, "%-8s %8s  %s %-10u %s", key, FormatClock(int32_t(record.Seconds)).c_str(),
                "n\xF8", record.Number, date(record.Day != 0 ? record.Day : record.Date).c_str());
  return line;
}

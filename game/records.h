#pragma once
// The best times: one for each maze size, and one for each date's maze of the
// day, with the maze's number and the date of the win. Only a win in which the
// solution was not shown counts, and only the time played (no pause). They are
// kept in the options' file with the options (extras_file.h), merged with what
// the file holds at every save, so that games running at once keep each other's.
#include <cstdint>
#include <string>
#include <vector>

struct MazeRecord {
  uint8_t Width = 0;
  uint8_t Height = 0;
  uint32_t Day = 0;      // the maze of the day's date, yyyymmdd (UTC); 0 for a size's record
  uint32_t Seconds = 0;  // the time of the win
  uint32_t Number = 0;   // the maze's number
  uint32_t Date = 0;     // the win's local date, yyyymmdd
  int64_t WonAt = 0;     // the win's moment, seconds since 1970 (UTC)
  bool SameKey(const MazeRecord& other) const {
    return Width == other.Width && Height == other.Height && Day == other.Day;
  }
  bool operator==(const MazeRecord&) const = default;
};

// The sizes' records by width and height, then the days' records from the
// latest date back. At most kMostSizeRecords sizes (the least recently won goes
// first) and kMostDayRecords dates (the oldest goes first).
struct RecordTable {
  int64_t ErasedAt = 0;  // a record won at or before this moment was erased
  std::vector<MazeRecord> Records;
  bool operator==(const RecordTable&) const = default;
};
constexpr size_t kMostSizeRecords = 64;
constexpr size_t kMostDayRecords = 31;

// Whether a record could have been made by the game: a size it plays, a time
// under a day, real dates.
bool SoundRecord(const MazeRecord& record);
// Both tables in one: the better time for each size and date (the earlier win
// for the same time), nothing won before the later erasure, kept in bounds.
RecordTable MergeRecords(const RecordTable& a, const RecordTable& b);
// Enters the win; true when it is the best for its size or for its date.
bool EnterRecord(RecordTable& table, const MazeRecord& win);
// The size's record (Day 0), or nullptr.
const MazeRecord* RecordOfSize(const RecordTable& table, int width, int height);

// The records of this game: read with the options, saved with them.
extern RecordTable Records;
// Puts these in place of the game's records, with no news of a record.
void SetRecords(const RecordTable& table);

// When a win or an erasure happens: seconds since 1970 and the local date.
struct RecordMoment {
  int64_t Seconds;
  uint32_t Date;
};
// The host's clock; tests put one of their own.
extern RecordMoment (*RecordClock)();

// The title's news of a new record of this size, from the win on; and none.
void AnnounceRecord(int width, int height);
void ForgetRecordNews();

// The end of the title for the size played (UTF-8): " — record !" from a win
// that made the record while its box is open and for a while after, else
// " — record 1:23" once the size has a record; "" before. Times are the
// seconds clock (Now()).
std::string RecordTitleText(int width, int height, int32_t now);
// The win's box closed: the news of the record it made lasts from now on.
void StartRecordNews(int32_t now);
// The second of the day at which the title's " — record !" ends, or -1 when it
// does not show.
int32_t RecordNewsEnd(int32_t now);

// A line of the records' list (code page 437): "40 x 36    1:23  n° 48213    04/01/2027".
std::string RecordLine(const MazeRecord& record);

/*
 * Converts the option flags and the maze records to and from the bytes of a small file, and loads
 * and saves that file. A save reads the current file first and merges its records with those in
 * memory, so neither side's are simply overwritten. SaveExtras imposes this game's flags, while
 * SaveRecords keeps the ones in the file. ExtrasBytes and ReadExtras have to agree on every
 * offset.
 */
#include "game/extras_file.h"

#include <utility>
#include <vector>

#include "app/application.h"
#include "controls/message_box.h"
#include "platform/graphics/cp437.h"
#include "settings/config_file.h"
#include "settings/config_location.h"

uint8_t ExtrasFlags = 0;

namespace {

constexpr const char* kExtension = ".OPT";
constexpr uint8_t kVersionOptions = 1;
constexpr uint8_t kVersionRecords = 2;
// Flag bits outside this mask are dropped when a file is read.
constexpr uint8_t kKnownFlags = exTrail | exLoupe;

// Writes `size` bytes of the value at `at`, which moves on past them.
void Put(std::vector<uint8_t>& bytes, size_t& at, uint64_t value, int size) {
  // Lowest byte first, whatever the machine's own order: 0x1234 in two bytes is written 34 12.
  for (int i = 0; i < size; ++i) bytes[at++] = uint8_t(value >> (8 * i));
}

uint64_t Get(const std::vector<uint8_t>& bytes, size_t at, int size) {
  uint64_t value = 0;
  for (int i = 0; i < size; ++i) value |= uint64_t{bytes[at + size_t(i)]} << (8 * i);
  return value;
}

// Saves the records merged with the file's; the options are this game's when
// `own_flags`, else the file's (this game's when the file holds none).
bool Save(bool own_flags) {
  RecordFileTurn turn(ExtrasSaveName(), kExtrasFileMost);
  uint8_t flags = 0;
  RecordTable theirs;
  const bool sound = ReadExtras(turn.Held(), flags, theirs);
  RecordTable merged = MergeRecords(Records, theirs);
  // An unreadable file yields flags of 0, which would switch the options off, so this game's are
  // written instead. On failure Records stays as it was.
  if (!turn.Save(ExtrasBytes(own_flags || !sound ? ExtrasFlags : flags, merged))) return false;
  // What other games saved is this one's too from now on.
  Records = std::move(merged);
  return true;
}

}  // namespace

std::vector<uint8_t> ExtrasBytes(uint8_t flags, const RecordTable& records) {
  // An erasure with no records left still needs version 2, or its moment would be lost.
  const bool with_records = records.ErasedAt != 0 || !records.Records.empty();
  if (!with_records) return {'Q', 'X', kVersionOptions, flags};
  // The vector starts out as zeros, which the skipped bytes below rely on. One record makes 4 + 10
  // + 28 = 42 bytes.
  std::vector<uint8_t> bytes(kExtrasHeaderSize + kExtrasRecordsHeaderSize + kExtrasRecordSize * records.Records.size());
  size_t at = 0;
  Put(bytes, at, 'Q', 1);
  Put(bytes, at, 'X', 1);
  Put(bytes, at, kVersionRecords, 1);
  Put(bytes, at, flags, 1);
  Put(bytes, at, uint64_t(records.ErasedAt), 8);
  Put(bytes, at, records.Records.size(), 2);
  for (const MazeRecord& record : records.Records) {
    Put(bytes, at, record.Width, 1);
    Put(bytes, at, record.Height, 1);
    at += 2;  // zeros
    Put(bytes, at, record.Day, 4);
    Put(bytes, at, record.Seconds, 4);
    Put(bytes, at, record.Number, 4);
    Put(bytes, at, record.Date, 4);
    Put(bytes, at, uint64_t(record.WonAt), 8);
  }
  return bytes;
}

bool ReadExtras(const std::vector<uint8_t>& bytes, uint8_t& flags, RecordTable& records) {
  // Both results are emptied first, so every return of false leaves no option and no record.
  flags = 0;
  records = RecordTable{};
  if (bytes.size() < kExtrasHeaderSize || bytes[0] != 'Q' || bytes[1] != 'X') return false;
  const uint8_t version = bytes[2];
  if (version == kVersionOptions) {
    if (bytes.size() != kExtrasHeaderSize) return false;
  } else if (version == kVersionRecords) {
    const size_t start = kExtrasHeaderSize + kExtrasRecordsHeaderSize;
    // The count may be read only once the header is known to be there.
    if (bytes.size() < start) return false;
    const size_t count = Get(bytes, kExtrasHeaderSize + 8, 2);
    // The size must match exactly: a count of 2 needs 14 + 2 * 28 = 70 bytes, which also keeps the
    // reads below within the vector.
    if (bytes.size() != start + count * kExtrasRecordSize) return false;
    RecordTable read;
    read.ErasedAt = int64_t(Get(bytes, kExtrasHeaderSize, 8));
    if (read.ErasedAt < 0) read.ErasedAt = 0;
    for (size_t at = start; at < bytes.size(); at += kExtrasRecordSize) {
      MazeRecord record;
      record.Width = bytes[at];
      record.Height = bytes[at + 1];
      // The day is at offset 4, after the width, the height and two unused bytes.
      record.Day = uint32_t(Get(bytes, at + 4, 4));
      record.Seconds = uint32_t(Get(bytes, at + 8, 4));
      record.Number = uint32_t(Get(bytes, at + 12, 4));
      record.Date = uint32_t(Get(bytes, at + 16, 4));
      record.WonAt = int64_t(Get(bytes, at + 20, 8));
      if (SoundRecord(record)) read.Records.push_back(record);
    }
    // In order, without two of a size or a date, in bounds.
    records = MergeRecords(read, RecordTable{});
  } else {
    return false;
  }
  flags = uint8_t(bytes[3] & kKnownFlags);
  return true;
}

std::string ExtrasSaveName() { return ConfigSiblingName(ConfigSaveName(), kExtension); }

void LoadExtras() {
  std::vector<std::string> names;
  for (const std::string& config : ConfigLoadNames()) {
    const std::string name = ConfigSiblingName(config, kExtension);
    if (!name.empty()) names.push_back(name);
  }
  // The first file that the game wrote whole.
  uint8_t flags = 0;
  RecordTable records;
  for (const std::vector<uint8_t>& held : LoadRecordBytes(names, kExtrasFileMost))
    if (ReadExtras(held, flags, records)) break;
  // With no readable file, these are still 0 and an empty table.
  ExtrasFlags = flags;
  SetRecords(records);
}

bool SaveExtras() { return Save(true); }

bool SaveRecords() { return Save(false); }

void ShowExtrasSaveError() {
  ExecView(new MessageBox("\r\r\x03" + "Impossible de sauvegarder le fichier des options."_cp, 1, 0x0004, 0, 0),
           nullptr);
}

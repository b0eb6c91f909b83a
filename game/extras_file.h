#pragma once
// The game's options beyond the designed ones (the trail, the loupe), each off
// until the player turns it on, and the records (records.h), kept in a small
// file of their own beside the configuration file.
//
// Version 1, the options alone: "QX", the version byte 1 and a byte of flags.
// Version 2 keeps these four bytes (version 2) and appends the records: the
// moment of the last erasure (8 bytes), their count (2), then 28 bytes each:
// width, height, two zero bytes, the day (4), the seconds (4), the number (4),
// the date (4) and the moment of the win (8). Numbers are little-endian. A game
// with no record to keep writes version 1.
#include <cstdint>
#include <string>
#include <vector>

#include "game/records.h"

constexpr uint8_t exTrail = 0x01;
constexpr uint8_t exLoupe = 0x02;

constexpr uint16_t kExtrasHeaderSize = 4;
constexpr uint16_t kExtrasRecordsHeaderSize = 10;
constexpr uint16_t kExtrasRecordSize = 28;
// The longest file the game writes, and so reads.
constexpr uint16_t kExtrasFileMost =
    kExtrasHeaderSize + kExtrasRecordsHeaderSize + kExtrasRecordSize * (kMostSizeRecords + kMostDayRecords);

// The options in force; all off by default.
extern uint8_t ExtrasFlags;

// The file's bytes for these options and records.
std::vector<uint8_t> ExtrasBytes(uint8_t flags, const RecordTable& records);
// What the bytes hold. False for a file the game did not write whole (a damaged
// or foreign one): no option and no record then. Records that the game could
// not have made are left out of a sound file.
bool ReadExtras(const std::vector<uint8_t>& bytes, uint8_t& flags, RecordTable& records);

// Where a save of the options goes: beside the configuration file's save.
std::string ExtrasSaveName();
// Reads the file into ExtrasFlags and Records; a missing or damaged one leaves
// every option off and no record.
void LoadExtras();
// Writes ExtrasFlags with the records, complete or not at all; false on failure.
bool SaveExtras();
// Writes the records, the options staying as the file holds them; false on failure.
bool SaveRecords();
// The error box of a save that failed.
void ShowExtrasSaveError();

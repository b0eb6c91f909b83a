#pragma once
// The configuration file: a 40-byte image of the persistent settings, kept in
// ConfigRecord and stored beside the program without header or checksum.
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "settings/record/settings_record.h"

// A little-endian 16-bit number as it lies in the file.
struct LeWord {
  uint8_t Low = 0;
  uint8_t High = 0;
  constexpr operator uint16_t() const { return static_cast<uint16_t>(Low | High << 8); }
  constexpr LeWord& operator=(uint16_t value) {
    Low = static_cast<uint8_t>(value);
    High = static_cast<uint8_t>(value >> 8);
    return *this;
  }
};

// The five colours as they lie in the file. The colours dialog's data record, five
// 16-bit numbers in the machine's order, is stored straight into them.
struct ConfigColors {
  LeWord TitleBar, Window, Selection, Field, FieldText;
  // As the live settings take them: the title bar is a byte.
  constexpr operator ColorSet() const {
    return {static_cast<uint8_t>(TitleBar), Window, Selection, Field, FieldText};
  }
  constexpr ConfigColors& operator=(const ColorSet& colors) {
    TitleBar = colors.TitleBar;
    Window = colors.Window;
    Selection = colors.Selection;
    Field = colors.Field;
    FieldText = colors.FieldText;
    return *this;
  }
};
static_assert(sizeof(ConfigColors) == 10);
static_assert(std::endian::native == std::endian::little);

struct ConfigFileRecord {
  uint8_t UseEms;
  uint8_t UseXms;
  uint8_t UseVirtualMemory;
  LeWord SaverDelay;  // minutes
  LeWord SaverSpeed;
  LeWord SaverColor;
  LeWord MouseRepeat;
  uint8_t MouseSwapButtons;
  LeWord MouseCursor;
  uint8_t ReliefInside;
  uint8_t ReliefOutside;
  LeWord BorderWidth;
  LeWord PrinterType;
  uint8_t Port[5];  // length byte, then up to 4 characters
  uint8_t LinesPerPage;
  uint8_t CharsPerLine;
  uint8_t LeftMargin;
  uint8_t TopMargin;
  uint8_t TabWidth;
  ConfigColors Colors;
};

constexpr uint16_t kConfigFileSize = 40;
static_assert(sizeof(ConfigFileRecord) == kConfigFileSize);

extern ConfigFileRecord ConfigRecord;

// Reads the file into ConfigRecord and applies it; a missing or damaged file
// leaves the defaults in force and ConfigRecord mirroring them.
void LoadConfig();
// Writes ConfigRecord to the file, complete or not at all (the old file stays
// on failure, with an error box), then applies it in every case.
void SaveConfig();
void ApplyConfig();
void CaptureConfig();

// A file holding exactly one record of `size` bytes, as the configuration file
// is kept. A load takes the first of the names that holds a whole record, after
// taking away new files that saves killed halfway left; false when none does.
bool LoadRecordFile(const std::vector<std::string>& names, void* record, uint16_t size);
// Saves running programs make in turns: the record goes to a new file beside the
// old one, flushed, which then takes the old one's place; false, with the old
// file untouched, on failure.
bool SaveRecordFile(const std::string& name, const void* record, uint16_t size);

// The same for a record whose size is its own, at most `most` bytes: the bytes
// of each of the names that holds some, in their order.
std::vector<std::vector<uint8_t>> LoadRecordBytes(const std::vector<std::string>& names, uint16_t most);

class DirectoryLock;

// A save's turn for a record made from what the file holds, which records
// several running programs add to need: while it lasts, no other running game
// saves into the file's directory, so that nothing saved meanwhile is lost.
class RecordFileTurn {
 public:
  RecordFileTurn(const std::string& name, uint16_t most);  // waits for the turn
  ~RecordFileTurn();
  RecordFileTurn(const RecordFileTurn&) = delete;
  RecordFileTurn& operator=(const RecordFileTurn&) = delete;
  // The file's bytes now; empty when it holds none or more than `most`.
  std::vector<uint8_t> Held() const;
  // As SaveRecordFile: in the file's place, complete or not at all; false, with
  // the old file untouched, on failure.
  bool Save(const std::vector<uint8_t>& record);

 private:
  std::string name_;
  uint16_t most_;
  std::unique_ptr<DirectoryLock> turn_;
};

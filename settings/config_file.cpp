#include "settings/config_file.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/application.h"
#include "controls/message_box.h"
#include "platform/display.h"
#include "platform/pc/config_directory.h"
#include "platform/graphics/cp437.h"
#include "platform/pc/dos.h"
#include "platform/pc/runtime.h"
#include "settings/config_location.h"
#include "settings/record/settings_record.h"
#include "settings/test_seams.h"
#include "views/mouse.h"

// The record copies these fields byte for byte or word for word.
static_assert(std::is_same_v<decltype(SettingsRecord::SaverDelay), uint16_t>);
static_assert(std::is_same_v<decltype(SettingsRecord::SaverSpeed), uint16_t>);
static_assert(std::is_same_v<decltype(SettingsRecord::SaverColor), uint16_t>);
static_assert(std::is_same_v<decltype(SettingsRecord::MouseRepeat), uint16_t>);
static_assert(std::is_same_v<decltype(SettingsRecord::MouseSwapButtons), uint8_t>);
static_assert(std::is_same_v<decltype(SettingsRecord::MouseCursor), uint8_t>);
static_assert(std::is_same_v<decltype(SettingsRecord::ReliefInside), uint8_t>);
static_assert(std::is_same_v<decltype(SettingsRecord::ReliefOutside), uint8_t>);
static_assert(std::is_same_v<decltype(SettingsRecord::BorderWidth), uint16_t>);
static_assert(sizeof(PrinterSettingsRecord::Port) == 5);
static_assert(sizeof(ConfigFileRecord::Port) == 5);
static_assert(offsetof(ConfigFileRecord, SaverDelay) == 3);
static_assert(offsetof(ConfigFileRecord, MouseSwapButtons) == 11);
static_assert(offsetof(ConfigFileRecord, PrinterType) == 18);
static_assert(offsetof(ConfigFileRecord, Port) == 20);
static_assert(offsetof(ConfigFileRecord, TabWidth) == 29);
static_assert(offsetof(ConfigFileRecord, Colors) == 30);

ConfigFileRecord ConfigRecord = {};
void (*BeforeConfigCreate)(const std::string& name) = nullptr;
void (*BeforeConfigReplace)() = nullptr;

namespace {

constexpr uint16_t kMaxPortLength = 4;
constexpr uint16_t kSecondsPerMinute = 60;
constexpr uint16_t kGreatestDelay = 65535;  // seconds: what SaverDelay can hold

constexpr int kNewFileAttempts = 16;

// The directory part of a name, as the system takes it.
std::string DirectoryOf(const std::string& name) {
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

// A save writes its new file beside the old one under the old name with its last
// letter "$", the saving program's number and, after a clash, an attempt number:
// a name no other running program uses.
std::string NewFileStem(const std::string& name) { return name.substr(0, name.size() - 1) + '$'; }

std::string NewFileName(const std::string& name, int attempt) {
  std::string fresh = NewFileStem(name) + std::to_string(ProcessNumber());
  if (attempt > 0) fresh += '.' + std::to_string(attempt);
  return fresh;
}

void ShowSaveError() {
  ExecView(new MessageBox("\r\r\x03" + "Impossible de sauvegarder le fichier de configuration."_cp,
                          mtError, mbOk, 0, 0),
           nullptr);
}

// The new file of a save, closed (and so no longer held) when it goes out of scope.
struct NewFile {
  int16_t Handle = -1;
  std::string Name;
  ~NewFile() {
    if (Handle != -1) DosClose(Handle);
  }
};

// Writes the record to a new file of the program's own, held and flushed, and
// puts it in place of the old one; false, with the old file untouched, on failure.
bool WriteAndReplace(const std::string& name, const void* record, uint16_t size) {
  NewFile fresh;
  int result = dosFileExists;
  // Something already under a name (a leftover still held, a planted link) is
  // never opened: the next name serves.
  for (int attempt = 0; attempt < kNewFileAttempts && result == dosFileExists; ++attempt) {
    fresh.Name = NewFileName(name, attempt);
    if (BeforeConfigCreate != nullptr) BeforeConfigCreate(fresh.Name);
    result = DosOpen(fresh.Name, dosCreateNew, dosReadableByAll, fresh.Handle);
  }
  if (result != dosOk) return false;
  // A program ended in the middle of the save takes the new file with it.
  RegisterTempFile(fresh.Name.c_str());
  uint16_t done = 0;
  result = DosWrite(fresh.Handle, record, size, done);
  if (result == dosOk && done != size) result = dosDiskFull;
  if (result == dosOk) result = DosCommit(fresh.Handle);
  // Still open, so still held, while it is put in place: no start-up of another
  // program takes it for a leftover.
  if (result == dosOk) {
    if (BeforeConfigReplace != nullptr) BeforeConfigReplace();
    result = DosRename(fresh.Name, name);
  }
  if (result != dosOk) DosDelete(fresh.Name);
  UnregisterTempFile(fresh.Name.c_str());
  return result == dosOk;
}

// A whole record from the file, or false.
bool ReadRecord(const std::string& name, void* read, uint16_t record_size) {
  int16_t handle;
  if (name.empty() || DosOpen(name, dosOpenRead, 0, handle) != dosOk) return false;
  int32_t size = 0, start = 0;
  uint16_t done = 0;
  bool loaded = DosSeek(handle, 0, dosSeekEnd, size) == dosOk && size == record_size &&
                DosSeek(handle, 0, dosSeekStart, start) == dosOk &&
                DosRead(handle, read, record_size, done) == dosOk && done == record_size;
  if (DosClose(handle) != dosOk) loaded = false;
  return loaded;
}

// The whole file when it holds at most `most` bytes, else nothing.
std::vector<uint8_t> ReadBytes(const std::string& name, uint16_t most) {
  int16_t handle;
  if (name.empty() || DosOpen(name, dosOpenRead, 0, handle) != dosOk) return {};
  int32_t size = 0, start = 0;
  uint16_t done = 0;
  std::vector<uint8_t> bytes;
  if (DosSeek(handle, 0, dosSeekEnd, size) == dosOk && size > 0 && size <= most &&
      DosSeek(handle, 0, dosSeekStart, start) == dosOk) {
    bytes.resize(size_t(size));
    if (DosRead(handle, bytes.data(), uint16_t(size), done) != dosOk || done != size) bytes.clear();
  }
  if (DosClose(handle) != dosOk) bytes.clear();
  return bytes;
}

// A save killed between writing and renaming leaves its new file behind: a file
// named as new files are (or by the one name earlier versions used), no longer
// than a record, that no running program holds. Anything else stays.
void RemoveLeftoverNewFiles(const std::string& name, uint16_t size) {
  const std::string stem = NewFileStem(name).substr(name.rfind('/') + 1);
  RemoveLeftoverFiles(
      DirectoryOf(name),
      [&stem](std::string_view entry) {
        if (entry.substr(0, stem.size()) != stem) return false;
        const std::string_view rest = entry.substr(stem.size());
        return rest.find_first_not_of("0123456789.") == std::string_view::npos;
      },
      size);
}

}  // namespace

bool LoadRecordFile(const std::vector<std::string>& names, void* record, uint16_t size) {
  for (const std::string& name : names) RemoveLeftoverNewFiles(name, size);
  for (const std::string& name : names) {
    if (ReadRecord(name, record, size)) return true;
  }
  return false;
}

bool SaveRecordFile(const std::string& name, const void* record, uint16_t size) {
  if (name.empty()) return false;
  const std::string directory = DirectoryOf(name);
  // The user's configuration directory is made at the first save.
  if (directory != DirectoryOf(ConfigFileName())) MakeDirectories(directory);
  // Running games saving the same file take turns.
  const DirectoryLock turn(directory);
  RemoveLeftoverNewFiles(name, size);
  return WriteAndReplace(name, record, size);
}

std::vector<std::vector<uint8_t>> LoadRecordBytes(const std::vector<std::string>& names, uint16_t most) {
  for (const std::string& name : names) RemoveLeftoverNewFiles(name, most);
  std::vector<std::vector<uint8_t>> held;
  for (const std::string& name : names) {
    std::vector<uint8_t> bytes = ReadBytes(name, most);
    if (!bytes.empty()) held.push_back(std::move(bytes));
  }
  return held;
}

RecordFileTurn::RecordFileTurn(const std::string& name, uint16_t most) : name_(name), most_(most) {
  if (name_.empty()) return;
  const std::string directory = DirectoryOf(name_);
  if (directory != DirectoryOf(ConfigFileName())) MakeDirectories(directory);
  turn_ = std::make_unique<DirectoryLock>(directory);
  RemoveLeftoverNewFiles(name_, most_);
}

RecordFileTurn::~RecordFileTurn() = default;

std::vector<uint8_t> RecordFileTurn::Held() const { return ReadBytes(name_, most_); }

bool RecordFileTurn::Save(const std::vector<uint8_t>& record) {
  return !name_.empty() && !record.empty() && record.size() <= most_ &&
         WriteAndReplace(name_, record.data(), uint16_t(record.size()));
}

void LoadConfig() {
  ConfigFileRecord read{};
  const bool loaded = LoadRecordFile(ConfigLoadNames(), &read, kConfigFileSize);
  if (loaded) {
    ConfigRecord = read;
    ApplyConfig();
  } else {
    CaptureConfig();
  }
}

void SaveConfig() {
  if (!SaveRecordFile(ConfigSaveName(), &ConfigRecord, kConfigFileSize)) ShowSaveError();
  ApplyConfig();
}

void ApplyConfig() {
  const ConfigFileRecord& r = ConfigRecord;
  StorageUse.UseEms = r.UseEms;
  StorageUse.UseXms = r.UseXms;
  StorageUse.UseVirtualMemory = r.UseVirtualMemory;
  // A delay beyond what the seconds can hold waits as long as they can.
  const uint32_t delay = uint32_t{r.SaverDelay} * kSecondsPerMinute;
  Settings.SaverDelay = static_cast<uint16_t>(delay > kGreatestDelay ? kGreatestDelay : delay);
  Settings.SaverSpeed = r.SaverSpeed;
  Settings.SaverColor = r.SaverColor;
  Settings.MouseRepeat = r.MouseRepeat;
  SetInputRepeatDelay(Settings.MouseRepeat);
  Settings.MouseSwapButtons = r.MouseSwapButtons;
  // The shape is the index's low byte; the high byte is not looked at.
  Settings.MouseCursor = CursorShape(static_cast<uint8_t>(r.MouseCursor));
  SetMouseCursor(Settings.MouseCursor);
  Settings.ReliefInside = r.ReliefInside;
  Settings.ReliefOutside = r.ReliefOutside;
  Settings.BorderWidth = r.BorderWidth;
  if (r.PrinterType < kPrinterTypeCount) PrinterSettings.Description = &kPrinterDescriptions[r.PrinterType];
  const uint16_t length = r.Port[0] < kMaxPortLength ? r.Port[0] : kMaxPortLength;
  std::memset(PrinterSettings.Port, 0, sizeof PrinterSettings.Port);
  std::memcpy(PrinterSettings.Port, r.Port + 1, length);
  PrinterSettings.LinesPerPage = r.LinesPerPage;
  PrinterSettings.CharsPerLine = r.CharsPerLine;
  PrinterSettings.LeftMargin = r.LeftMargin;
  PrinterSettings.TopMargin = r.TopMargin;
  PrinterSettings.TabWidth = r.TabWidth;
  Settings.SetColors(r.Colors);
}

void CaptureConfig() {
  ConfigFileRecord& r = ConfigRecord;
  r.UseEms = StorageUse.UseEms;
  r.UseXms = StorageUse.UseXms;
  r.UseVirtualMemory = StorageUse.UseVirtualMemory;
  r.SaverDelay = static_cast<uint16_t>(Settings.SaverDelay / kSecondsPerMinute);
  r.SaverSpeed = Settings.SaverSpeed;
  r.SaverColor = Settings.SaverColor;
  r.MouseRepeat = Settings.MouseRepeat;
  r.MouseSwapButtons = Settings.MouseSwapButtons;
  r.MouseCursor = static_cast<uint16_t>(static_cast<int8_t>(Settings.MouseCursor));
  r.ReliefInside = Settings.ReliefInside;
  r.ReliefOutside = Settings.ReliefOutside;
  r.BorderWidth = Settings.BorderWidth;
  r.PrinterType = PrinterSettings.Description->TypeNumber;
  const size_t length = strnlen(PrinterSettings.Port, kMaxPortLength);
  std::memset(r.Port, 0, sizeof r.Port);
  r.Port[0] = static_cast<uint8_t>(length);
  std::memcpy(r.Port + 1, PrinterSettings.Port, length);
  r.LinesPerPage = static_cast<uint8_t>(PrinterSettings.LinesPerPage);
  r.CharsPerLine = static_cast<uint8_t>(PrinterSettings.CharsPerLine);
  r.LeftMargin = static_cast<uint8_t>(PrinterSettings.LeftMargin);
  r.TopMargin = static_cast<uint8_t>(PrinterSettings.TopMargin);
  r.TabWidth = static_cast<uint8_t>(PrinterSettings.TabWidth);
  r.Colors = Settings.Colors();
}

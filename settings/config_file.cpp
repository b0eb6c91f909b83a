#include "settings/config_file.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "app/application.h"
#include "controls/message_box.h"
#include "platform/pc/config_directory.h"
#include "platform/graphics/cp437.h"
#include "platform/pc/dos.h"
#include "platform/pc/runtime.h"
#include "settings/config_location.h"
#include "settings/settings_record.h"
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
void (*BeforeConfigReplace)() = nullptr;

namespace {

constexpr uint16_t kMaxPortLength = 4;
constexpr uint16_t kSecondsPerMinute = 60;
constexpr uint16_t kGreatestDelay = 65535;  // seconds: what SaverDelay can hold

// The new file is written under this name beside the old one, then put in its place.
std::string NewFileName(const std::string& name) { return name.substr(0, name.size() - 1) + '$'; }

void ShowSaveError() {
  ExecView(new MessageBox("\r\r\x03" + "Impossible de sauvegarder le fichier de configuration."_cp,
                          1, 0x0004, 0, 0),
           nullptr);
}

// Writes the record under the new name, flushed and closed; dosOk or the first error.
int WriteNewFile(const std::string& name) {
  DosDelete(name);  // left by an earlier save that was cut short
  int16_t handle;
  int result = DosOpen(name, dosCreate, 0, handle);
  if (result != dosOk) return result;
  uint16_t done = 0;
  result = DosWrite(handle, &ConfigRecord, ConfigFileSize, done);
  if (result == dosOk && done != ConfigFileSize) result = dosDiskFull;
  if (result == dosOk) result = DosCommit(handle);
  const int closed = DosClose(handle);
  if (result == dosOk) result = closed;
  return result;
}

// A whole record from the file, or false.
bool ReadRecord(const std::string& name, ConfigFileRecord& read) {
  int16_t handle;
  if (name.empty() || DosOpen(name, dosOpenRead, 0, handle) != dosOk) return false;
  int32_t size = 0, start = 0;
  uint16_t done = 0;
  bool loaded = DosSeek(handle, 0, dosSeekEnd, size) == dosOk && size == ConfigFileSize &&
                DosSeek(handle, 0, dosSeekStart, start) == dosOk &&
                DosRead(handle, &read, ConfigFileSize, done) == dosOk && done == ConfigFileSize;
  if (DosClose(handle) != dosOk) loaded = false;
  return loaded;
}

// A save killed between writing and renaming leaves its new file behind. One that
// opens as a file no longer than a record is that, and the next save would
// replace it anyway; anything else under the name is left alone.
void RemoveLeftoverNewFile(const std::string& name) {
  const std::string fresh = NewFileName(name);
  int16_t handle;
  if (DosOpen(fresh, dosOpenRead, 0, handle) != dosOk) return;
  int32_t size = 0;
  const bool leftover = DosSeek(handle, 0, dosSeekEnd, size) == dosOk && size <= ConfigFileSize;
  DosClose(handle);
  if (leftover) DosDelete(fresh);
}

}  // namespace

void LoadConfig() {
  ConfigFileRecord read{};
  bool loaded = false;
  const std::vector<std::string> names = ConfigLoadNames();
  for (const std::string& name : names) RemoveLeftoverNewFile(name);
  for (const std::string& name : names) {
    if ((loaded = ReadRecord(name, read))) break;
  }
  if (loaded) {
    ConfigRecord = read;
    ApplyConfig();
  } else {
    CaptureConfig();
  }
}

void SaveConfig() {
  const std::string name = ConfigSaveName();
  bool saved = false;
  // The user's configuration directory is made at the first save.
  if (!name.empty() && name != ConfigFileName()) MakeDirectories(name.substr(0, name.rfind('/')));
  if (!name.empty()) {
    const std::string fresh = NewFileName(name);
    // A program ended in the middle of the save takes the new file with it.
    RegisterTempFile(fresh.c_str());
    if (WriteNewFile(fresh) == dosOk) {
      if (BeforeConfigReplace != nullptr) BeforeConfigReplace();
      saved = DosRename(fresh, name) == dosOk;
    }
    if (!saved) DosDelete(fresh);
    UnregisterTempFile(fresh.c_str());
  }
  if (!saved) ShowSaveError();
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
  Settings.MouseSwapButtons = r.MouseSwapButtons;
  // The shape is the index's low byte; the high byte is not looked at.
  Settings.MouseCursor = CursorShape(static_cast<uint8_t>(r.MouseCursor));
  SetMouseCursor(Settings.MouseCursor);
  Settings.ReliefInside = r.ReliefInside;
  Settings.ReliefOutside = r.ReliefOutside;
  Settings.BorderWidth = r.BorderWidth;
  if (r.PrinterType < PrinterTypeCount) PrinterSettings.Description = &PrinterDescriptions[r.PrinterType];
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

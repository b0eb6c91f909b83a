// The configuration file: its name, its byte layout, loading odd files and values,
// and saves that never leave a damaged file behind.
#include <sys/stat.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>

#include "app/application.h"
#include "controls/message_box.h"
#include "platform/displays/host_input.h"
#include "platform/graphics/cp437.h"
#include "platform/pc/mouse_driver.h"
#include "settings/settings_fixture.h"
#include "support/long_path.h"
#include "views/mouse.h"
#include "windows/button.h"
#include "windows/static_text.h"
#include "windows/window.h"

namespace {

namespace fs = std::filesystem;

// One field of the record: where it lies, and the live value it stands for.
struct Field {
  const char* Name;
  size_t Offset;
  size_t Size;
  // Writes the live value in the program's own unit. Where that differs from the file's unit,
  // Value and Stored differ too: a SaverDelay of 0x0123 minutes is 291 * 60 = 17460 live.
  std::function<void(uint16_t)> SetLive;
  std::function<uint16_t()> Live;
  uint16_t Value;     // a live value that differs from the default in every byte
  uint16_t Stored;    // what the record holds for it
};

// The table behind both the save test and the load test, so a field added here is checked in both
// directions. The port is not in it, because its five bytes at offset 20 are a length and
// characters rather than a number; it has a test of its own. The lambdas are called after this
// function has returned, and s is bound to the live Settings itself, not to a copy.
std::vector<Field> Fields() {
  SettingsRecord& s = Settings;
  return {
      {"UseEms", 0, 1, [](uint16_t v) { StorageUse.UseEms = uint8_t(v); }, [] { return StorageUse.UseEms; }, 0, 0},
      {"UseXms", 1, 1, [](uint16_t v) { StorageUse.UseXms = uint8_t(v); }, [] { return StorageUse.UseXms; }, 0, 0},
      {"UseVirtualMemory", 2, 1, [](uint16_t v) { StorageUse.UseVirtualMemory = uint8_t(v); },
       [] { return StorageUse.UseVirtualMemory; }, 0, 0},
      {"SaverDelay", 3, 2, [&](uint16_t v) { s.SaverDelay = v; }, [&] { return s.SaverDelay; }, 0x0123 * 60, 0x0123},
      {"SaverSpeed", 5, 2, [&](uint16_t v) { s.SaverSpeed = v; }, [&] { return s.SaverSpeed; }, 0x1A2B, 0x1A2B},
      {"SaverColor", 7, 2, [&](uint16_t v) { s.SaverColor = v; }, [&] { return s.SaverColor; }, 0x0C0D, 0x0C0D},
      {"MouseRepeat", 9, 2, [&](uint16_t v) { s.MouseRepeat = v; }, [&] { return s.MouseRepeat; }, 0x0201, 0x0201},
      {"MouseSwapButtons", 11, 1, [&](uint16_t v) { s.MouseSwapButtons = uint8_t(v); },
       [&] { return s.MouseSwapButtons; }, 1, 1},
      {"MouseCursor", 12, 2, [&](uint16_t v) { s.MouseCursor = uint8_t(v); }, [&] { return s.MouseCursor; }, 2, 2},
      {"ReliefInside", 14, 1, [&](uint16_t v) { s.ReliefInside = uint8_t(v); }, [&] { return s.ReliefInside; }, 1, 1},
      {"ReliefOutside", 15, 1, [&](uint16_t v) { s.ReliefOutside = uint8_t(v); }, [&] { return s.ReliefOutside; }, 0,
       0},
      {"BorderWidth", 16, 2, [&](uint16_t v) { s.BorderWidth = v; }, [&] { return s.BorderWidth; }, 0x0305, 0x0305},
      {"PrinterType", 18, 2, [](uint16_t v) { PrinterSettings.Description = &kPrinterDescriptions[v]; },
       [] { return PrinterSettings.Description->TypeNumber; }, 5, 5},
      {"LinesPerPage", 25, 1, [](uint16_t v) { PrinterSettings.LinesPerPage = v; },
       [] { return PrinterSettings.LinesPerPage; }, 200, 200},
      {"CharsPerLine", 26, 1, [](uint16_t v) { PrinterSettings.CharsPerLine = v; },
       [] { return PrinterSettings.CharsPerLine; }, 132, 132},
      {"LeftMargin", 27, 1, [](uint16_t v) { PrinterSettings.LeftMargin = v; },
       [] { return PrinterSettings.LeftMargin; }, 70, 70},
      {"TopMargin", 28, 1, [](uint16_t v) { PrinterSettings.TopMargin = v; }, [] { return PrinterSettings.TopMargin; },
       66, 66},
      {"TabWidth", 29, 1, [](uint16_t v) { PrinterSettings.TabWidth = v; }, [] { return PrinterSettings.TabWidth; },
       20, 20},
      {"TitleBarColor", 30, 2, [&](uint16_t v) { s.TitleBarColor = uint8_t(v); }, [&] { return s.TitleBarColor; }, 0xE4,
       0x00E4},
      {"WindowColor", 32, 2, [&](uint16_t v) { s.WindowColor = v; }, [&] { return s.WindowColor; }, 0x0A0B, 0x0A0B},
      {"SelectionColor", 34, 2, [&](uint16_t v) { s.SelectionColor = v; }, [&] { return s.SelectionColor; }, 0x0E0F,
       0x0E0F},
      {"FieldColor", 36, 2, [&](uint16_t v) { s.FieldColor = v; }, [&] { return s.FieldColor; }, 0x0304, 0x0304},
      {"FieldTextColor", 38, 2, [&](uint16_t v) { s.FieldTextColor = v; }, [&] { return s.FieldTextColor; }, 0x0506,
       0x0506},
  };
}

// The bytes of a number as the file holds them, low byte first: 0x0123 in two bytes gives 23 01 in
// hexadecimal. Sizes 1 and 2 are the ones handled; with size 1 the high byte is dropped.
Bytes LittleEndian(uint16_t value, size_t size) {
  Bytes bytes{uint8_t(value)};
  if (size == 2) bytes.push_back(uint8_t(value >> 8));
  return bytes;
}

// Two-byte fields lie at odd offsets such as 3, 5, 7 and 9, so the record must stay packed:
// ordinary alignment would move them and make it longer than 40 bytes. A change to any offset
// makes existing configuration files read wrongly.
TEST(ConfigRecordLayout, FortyBytesWithTheFieldsAtTheirOffsets) {
  EXPECT_EQ(sizeof(ConfigFileRecord), 40u);
  EXPECT_EQ(offsetof(ConfigFileRecord, UseEms), 0u);
  EXPECT_EQ(offsetof(ConfigFileRecord, UseVirtualMemory), 2u);
  EXPECT_EQ(offsetof(ConfigFileRecord, SaverDelay), 3u);
  EXPECT_EQ(offsetof(ConfigFileRecord, SaverSpeed), 5u);
  EXPECT_EQ(offsetof(ConfigFileRecord, SaverColor), 7u);
  EXPECT_EQ(offsetof(ConfigFileRecord, MouseRepeat), 9u);
  EXPECT_EQ(offsetof(ConfigFileRecord, MouseSwapButtons), 11u);
  EXPECT_EQ(offsetof(ConfigFileRecord, MouseCursor), 12u);
  EXPECT_EQ(offsetof(ConfigFileRecord, ReliefInside), 14u);
  EXPECT_EQ(offsetof(ConfigFileRecord, ReliefOutside), 15u);
  EXPECT_EQ(offsetof(ConfigFileRecord, BorderWidth), 16u);
  EXPECT_EQ(offsetof(ConfigFileRecord, PrinterType), 18u);
  EXPECT_EQ(offsetof(ConfigFileRecord, Port), 20u);
  EXPECT_EQ(offsetof(ConfigFileRecord, LinesPerPage), 25u);
  EXPECT_EQ(offsetof(ConfigFileRecord, TabWidth), 29u);
  EXPECT_EQ(offsetof(ConfigFileRecord, Colors.TitleBar), 30u);
  EXPECT_EQ(offsetof(ConfigFileRecord, Colors.Window), 32u);
  EXPECT_EQ(offsetof(ConfigFileRecord, Colors.Selection), 34u);
  EXPECT_EQ(offsetof(ConfigFileRecord, Colors.Field), 36u);
  EXPECT_EQ(offsetof(ConfigFileRecord, Colors.FieldText), 38u);
}

TEST_F(SettingsTest, EachFieldIsSavedAtItsOffsetAndNothingElseMoves) {
  const Bytes defaults = DefaultRecordBytes();
  for (const Field& field : Fields()) {
    SCOPED_TRACE(field.Name);
    // Back to the defaults in each round, or the field set in the round before would also differ
    // from the expected bytes.
    ResetSettings();
    field.SetLive(field.Value);
    // Two steps are needed: CaptureConfig turns the live values into the record, and SaveConfig
    // writes the record. Without the capture the file would not show the value just set.
    CaptureConfig();
    SaveConfig();
    const Bytes file = ReadBytes(program.ConfigFile());
    ASSERT_EQ(file.size(), 40u);
    Bytes expected = defaults;
    const Bytes value = LittleEndian(field.Stored, field.Size);
    // Only this field's bytes are changed in the defaults, so comparing the whole file also
    // catches a field that spills into its neighbour. SaverDelay, for instance, must change bytes
    // 3 and 4 to 23 01 in hexadecimal and leave the other 38 alone.
    std::copy(value.begin(), value.end(), expected.begin() + std::ptrdiff_t(field.Offset));
    EXPECT_EQ(file, expected);
  }
}

TEST_F(SettingsTest, EachFieldIsLoadedFromItsOffset) {
  const Bytes defaults = DefaultRecordBytes();
  for (const Field& field : Fields()) {
    SCOPED_TRACE(field.Name);
    Bytes file = defaults;
    const Bytes value = LittleEndian(field.Stored, field.Size);
    std::copy(value.begin(), value.end(), file.begin() + std::ptrdiff_t(field.Offset));
    WriteBytes(program.ConfigFile(), file);
    // Clears what the round before loaded, so that the live value checked below can only come from
    // this file.
    ResetSettings();
    LoadConfig();
    EXPECT_EQ(field.Live(), field.Value);
    EXPECT_EQ(RecordBytes(), file);
  }
}

// The loaded repeat delay reaches the input layer: a held direction walks at it.
TEST_F(SettingsTest, TheLoadedRepeatDelayPacesAHeldDirection) {
  // Neither delay is the default of 150, and there are two of them, so a load that left the
  // default or some fixed value in force fails.
  for (const uint16_t repeat : {uint16_t{250}, uint16_t{40}}) {
    SCOPED_TRACE(repeat);
    Bytes file = DefaultRecordBytes();
    const Bytes value = LittleEndian(repeat, 2);
    std::copy(value.begin(), value.end(), file.begin() + 9);
    WriteBytes(program.ConfigFile(), file);
    ResetSettings();
    LoadConfig();
    HostInput input;
    input.TouchWalk(HostInput::Direction(3), 1000);
    input.EndOfTurn(1000);
    // Asked at the very moment the walk began, so the whole repeat delay is still to come.
    EXPECT_EQ(input.ToNextStep(1000), repeat);
    input.TouchWalk(nullptr, 1001);
  }
}

TEST_F(SettingsTest, ThePortIsALengthByteAndFourCharacters) {
  ResetSettings();
  std::strcpy(PrinterSettings.Port, "LPT2");
  CaptureConfig();
  SaveConfig();
  const Bytes file = ReadBytes(program.ConfigFile());
  ASSERT_EQ(file.size(), 40u);
  EXPECT_EQ(Bytes(file.begin() + 20, file.begin() + 25), (Bytes{4, 'L', 'P', 'T', '2'}));
  std::strcpy(PrinterSettings.Port, "PRN");
  CaptureConfig();
  const Bytes record = RecordBytes();
  // A port shorter than four characters is filled up with a zero, so the field keeps its five
  // bytes: length 3, the letters, then 0.
  EXPECT_EQ(Bytes(record.begin() + 20, record.begin() + 25), (Bytes{3, 'P', 'R', 'N', 0}));
}

TEST_F(SettingsTest, FirstStartWithoutAFileKeepsTheDefaults) {
  Settings.WindowColor = 3;  // the record mirrors what is live
  ResetSettings();
  LoadConfig();
  EXPECT_EQ(Settings.SaverDelay, 180);
  EXPECT_EQ(Settings.WindowColor, 7);
  EXPECT_STREQ(PrinterSettings.Port, "PRN");
  // Delay 3 minutes, speed 100, colour 9, repeat 150, port "PRN", 55/70/5/2/8, colours 1, 7, 0, 7, 0.
  const Bytes expected = {1, 1, 1, 3, 0, 100, 0, 9,   0, 150, 0,  0, 0, 0, 0, 1, 2, 0, 0, 0,
                          3, 'P', 'R', 'N', 0, 55, 70, 5, 2, 8, 1, 0, 7, 0, 0, 0, 7, 0, 0, 0};
  EXPECT_EQ(RecordBytes(), expected);
  EXPECT_FALSE(fs::exists(program.ConfigFile()));  // loading creates nothing
}

// What a 40-byte file with one odd field leaves in force.
struct OddValue {
  // Write changes one field of a record that otherwise holds the defaults, and Expect checks the
  // live value after the load. Name appears in the trace of a failing case.
  const char* Name;
  std::function<void(ConfigFileRecord&)> Write;
  std::function<void()> Expect;
};

TEST_F(SettingsTest, OddValuesInAFortyByteFile) {
  const OddValue cases[] = {
      {"cursor 5 gives the arrow", [](ConfigFileRecord& r) { r.MouseCursor = 5; },
       [] { EXPECT_EQ(Settings.MouseCursor, 0); }},
      {"cursor 2 is the hand", [](ConfigFileRecord& r) { r.MouseCursor = 2; },
       [] { EXPECT_EQ(Settings.MouseCursor, 2); }},
      {"cursor 0x0101 takes its low byte: the pen", [](ConfigFileRecord& r) { r.MouseCursor = 0x0101; },
       [] { EXPECT_EQ(Settings.MouseCursor, 1); }},
      {"cursor 0x0203 is 3 in its low byte: the arrow", [](ConfigFileRecord& r) { r.MouseCursor = 0x0203; },
       [] { EXPECT_EQ(Settings.MouseCursor, 0); }},
      {"cursor 0xFF02 is the hand", [](ConfigFileRecord& r) { r.MouseCursor = 0xFF02; },
       [] { EXPECT_EQ(Settings.MouseCursor, 2); }},
      {"printer type 7 keeps the description", [](ConfigFileRecord& r) { r.PrinterType = 7; },
       [] { EXPECT_EQ(PrinterSettings.Description, &kPrinterDescriptions[3]); }},
      {"printer type 5", [](ConfigFileRecord& r) { r.PrinterType = 5; },
       [] { EXPECT_EQ(PrinterSettings.Description, &kPrinterDescriptions[5]); }},
      {"delay 99 minutes", [](ConfigFileRecord& r) { r.SaverDelay = 99; },
       [] { EXPECT_EQ(Settings.SaverDelay, 5940); }},
      {"delay 1092 minutes still fits", [](ConfigFileRecord& r) { r.SaverDelay = 1092; },
       [] { EXPECT_EQ(Settings.SaverDelay, 65520); }},
      {"delay 1093 minutes waits as long as it can", [](ConfigFileRecord& r) { r.SaverDelay = 1093; },
       [] { EXPECT_EQ(Settings.SaverDelay, 65535); }},
      {"delay 65535 minutes", [](ConfigFileRecord& r) { r.SaverDelay = 65535; },
       [] { EXPECT_EQ(Settings.SaverDelay, 65535); }},
      {"saver speed 0 is kept", [](ConfigFileRecord& r) { r.SaverSpeed = 0; },
       [] { EXPECT_EQ(Settings.SaverSpeed, 0); }},
      {"a port of 6 characters is cut to 4",
       [](ConfigFileRecord& r) {
         const uint8_t port[5] = {6, 'C', 'O', 'M', '1'};
         std::memcpy(r.Port, port, 5);
       },
       [] { EXPECT_STREQ(PrinterSettings.Port, "COM1"); }},
      {"a port of length 255", [](ConfigFileRecord& r) { r.Port[0] = 255; },
       [] { EXPECT_EQ(std::strlen(PrinterSettings.Port), 3u); }},
      {"an empty port", [](ConfigFileRecord& r) { r.Port[0] = 0; },
       [] { EXPECT_STREQ(PrinterSettings.Port, ""); }},
      {"the title bar colour takes the low byte", [](ConfigFileRecord& r) { r.Colors.TitleBar = 0x0102; },
       [] { EXPECT_EQ(Settings.TitleBarColor, 2); }},
      {"printer numbers widen without sign", [](ConfigFileRecord& r) { r.LinesPerPage = 0xFF; },
       [] { EXPECT_EQ(PrinterSettings.LinesPerPage, 255); }},
  };
  for (const OddValue& c : cases) {
    SCOPED_TRACE(c.Name);
    ResetSettings();
    CaptureConfig();
    // A copy is changed rather than ConfigRecord itself, so that it can be compared with what the
    // load puts there.
    ConfigFileRecord record = ConfigRecord;
    c.Write(record);
    WriteBytes(program.ConfigFile(), Bytes(reinterpret_cast<uint8_t*>(&record),
                                           reinterpret_cast<uint8_t*>(&record) + sizeof record));
    ResetSettings();
    // The case with the unknown printer type expects the description to stay as it was. Entry 3 is
    // not the one the default type 0 stands for, so a load that fell back to the default would be
    // noticed.
    PrinterSettings.Description = &kPrinterDescriptions[3];
    LoadConfig();
    c.Expect();
    // Odd values are put right in the live settings only. After loading cursor 5 the live cursor
    // is 0, while the record still holds 5.
    EXPECT_EQ(std::memcmp(&ConfigRecord, &record, sizeof record), 0) << "the record holds the file";
  }
}

TEST_F(SettingsTest, TheCursorOfTheFileIsShownAtOnce) {
  DetectMouse();
  SetMouseCursor(0);
  ResetSettings();
  CaptureConfig();
  ConfigRecord.MouseCursor = 1;
  ApplyConfig();
  EXPECT_EQ(CurrentCursor, 1);
  // Cursor 1 is showing at this point, so the fall back to the arrow for an unknown number is a
  // visible change.
  ConfigRecord.MouseCursor = 5;
  ApplyConfig();
  EXPECT_EQ(CurrentCursor, 0);
}

// The live delay is in seconds and the record's in minutes, and the division drops the rest: 179 /
// 60 gives 2. Saved and loaded again, that delay would be 120 seconds.
TEST_F(SettingsTest, ACapturedDelayIsCutToWholeMinutes) {
  Settings.SaverDelay = 179;
  CaptureConfig();
  EXPECT_EQ(ConfigRecord.SaverDelay, 2);
}

// Files that are not a 40-byte configuration are ignored as if absent.
TEST_F(SettingsTest, WhatIsNotAFortyByteFileIsIgnored) {
  const Bytes defaults = DefaultRecordBytes();
  Bytes changed = defaults;
  // Makes the contents recognisable: if one of these files were read after all, the window colour
  // would be 3 instead of 7.
  changed[32] = 3;  // window colour
  struct Case {
    const char* Name;
    std::function<void()> Make;
  } cases[] = {
      {"39 bytes", [&] { WriteBytes(program.ConfigFile(), Bytes(changed.begin(), changed.end() - 1)); }},
      {"41 bytes",
       [&] {
         Bytes longer = changed;
         longer.push_back(0);
         WriteBytes(program.ConfigFile(), longer);
       }},
      {"a directory", [&] { fs::create_directory(program.ConfigFile()); }},
      {"a pipe", [&] { ASSERT_EQ(mkfifo(program.ConfigFile().c_str(), 0644), 0); }},
      {"a link to nowhere", [&] { fs::create_symlink(program.Dir / "gone", program.ConfigFile()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::error_code ignored;
    // Each case puts another kind of thing under the same name, so the one before has to go first,
    // directory or pipe included.
    fs::remove_all(program.ConfigFile(), ignored);
    c.Make();
    ResetSettings();
    // Nobody writes to the pipe of one of the cases, so a load that opened it in the ordinary
    // blocking way would hang here instead of failing.
    LoadConfig();
    EXPECT_EQ(Settings.WindowColor, 7);
    EXPECT_EQ(RecordBytes(), defaults);
  }
}

// Every size from 0 to 100 bytes: only 40 is read, the rest leaves the defaults.
TEST_F(SettingsTest, EveryFileSizeUpToAHundredHasAClearOutcome) {
  const Bytes defaults = DefaultRecordBytes();
  Bytes pattern;
  // Bytes 32 and 33 become 3 and 1, since 32 is a multiple of 4. Read low byte first, that is the
  // window colour 0x0103 expected for 40 bytes, which cannot be mistaken for the default 7.
  for (int i = 0; i < 100; ++i) pattern.push_back(uint8_t(i % 4 == 0 ? 3 : 1));
  for (size_t size = 0; size <= 100; ++size) {
    SCOPED_TRACE(size);
    WriteBytes(program.ConfigFile(), Bytes(pattern.begin(), pattern.begin() + std::ptrdiff_t(size)));
    ResetSettings();
    LoadConfig();
    if (size == 40) {
      EXPECT_EQ(RecordBytes(), Bytes(pattern.begin(), pattern.begin() + 40));
      EXPECT_EQ(Settings.WindowColor, 0x0103);
    } else {
      EXPECT_EQ(RecordBytes(), defaults);
      EXPECT_EQ(Settings.WindowColor, 7);
    }
  }
}

// Random 40-byte files load and the screen can still be drawn with what they hold.
TEST_F(SettingsTest, RandomFortyByteFilesLoadAndDraw) {
  // The fixed seed gives the same files in every run, so the round number in a failure's trace is
  // enough to find the file again.
  std::mt19937 random(40);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    Bytes file(40);
    for (uint8_t& byte : file) byte = uint8_t(random());
    WriteBytes(program.ConfigFile(), file);
    ResetSettings();
    LoadConfig();
    // The record takes the file unchanged whatever it holds; the limits checked below are those of
    // the live values.
    ASSERT_EQ(RecordBytes(), file);
    const ConfigFileRecord& r = ConfigRecord;
    EXPECT_LE(Settings.MouseCursor, 2);
    // Minutes become seconds and stop at the largest 16-bit number: 1092 * 60 = 65520 still fits,
    // while 1093 * 60 = 65580 becomes 65535. The multiplication is done in 32 bits, so that it
    // cannot wrap before it is compared.
    EXPECT_EQ(Settings.SaverDelay, std::min(uint32_t{r.SaverDelay} * 60, 65535u));
    EXPECT_LE(std::strlen(PrinterSettings.Port), 4u);
    EXPECT_LT(PrinterSettings.Description->TypeNumber, kPrinterTypeCount);
    // There is no expectation on the picture: the point is that a window with a text gets through
    // drawing and activation with whatever colours, border width and relief the file gave.
    auto* window = new Window(100, 100, 300, 200, "Essai", 11, 0);
    window->Insert(new StaticText(10, 10, 10, 1, "Texte", 0));
    window->Draw();
    window->Activate();
    window->Done(true);
  }
}

TEST_F(SettingsTest, ASaveWritesFortyBytesAndAppliesThem) {
  ResetSettings();
  CaptureConfig();
  // The changes go straight into the record, after the capture. Capturing again would overwrite
  // them with the live values, which change only when SaveConfig applies the record.
  ConfigRecord.SaverDelay = 1;
  ConfigRecord.Colors.Window = 3;
  SaveConfig();
  EXPECT_EQ(ReadBytes(program.ConfigFile()), RecordBytes());
  EXPECT_EQ(Settings.SaverDelay, 60);
  EXPECT_EQ(Settings.WindowColor, 3);
  EXPECT_TRUE(program.NewFiles().empty());
  // A second save replaces the first.
  ConfigRecord.Colors.Window = 5;
  SaveConfig();
  EXPECT_EQ(ReadBytes(program.ConfigFile())[32], 5);
  EXPECT_TRUE(program.NewFiles().empty());
  // And the next start reads it.
  ResetSettings();
  LoadConfig();
  EXPECT_EQ(Settings.WindowColor, 5);
}

// The save needs to write the directory only, not the file; what it leaves others
// may read, as the umask allows.
TEST_F(SettingsTest, AReadOnlyFileInAWritableDirectoryIsReplaced) {
  // Fixed for the test so that the mode expected below does not depend on who runs it: 0666 less
  // 022 is 0644. The caller's mask is put back right after the save.
  const mode_t mask = umask(022);
  WriteBytes(program.ConfigFile(), Bytes(40, 0));
  fs::permissions(program.ConfigFile(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ResetSettings();
  CaptureConfig();
  SaveConfig();
  umask(mask);
  EXPECT_EQ(ModalStack, nullptr) << "no error box";
  EXPECT_EQ(ReadBytes(program.ConfigFile()), RecordBytes());
  struct stat st {};
  ASSERT_EQ(stat(program.ConfigFile().c_str(), &st), 0);
  // The old file was 0444, so 0644 also shows that a new file took its place and that the old one
  // was not written into.
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// Whatever is in the way of a new file's name is left alone: the next name serves.
TEST_F(SettingsTest, WhatLiesUnderTheNewFilesNameStaysAndTheSaveTakesAnother) {
  fs::create_directory(program.NewFile());
  // With something inside, the directory cannot be removed by a plain rmdir, and the byte shows
  // afterwards that nothing touched it.
  WriteBytes(program.NewFile() / "inside", Bytes{1});
  ResetSettings();
  CaptureConfig();
  ConfigRecord.Colors.Window = 3;
  SaveConfig();
  EXPECT_EQ(ModalStack, nullptr) << "no error box";
  EXPECT_EQ(ReadBytes(program.ConfigFile()), RecordBytes());
  EXPECT_EQ(ReadBytes(program.NewFile() / "inside"), Bytes{1});
  // Only the directory is left, so the file the save wrote under its other name has been moved
  // into place.
  EXPECT_EQ(program.NewFiles(), std::vector<std::string>{program.NewFile().filename()});
}

// A save killed between writing and renaming leaves its new file; the next start,
// or the next save, takes it away when it is one (a file no longer than a record,
// that no running program holds), whatever it holds.
TEST_F(SettingsTest, ANewFileLeftByAKilledSaveIsRemovedAtStartUpOrAtTheNextSave) {
  Bytes whole = DefaultRecordBytes();
  // Marks the whole record, so that a start which took the leftover as its configuration would
  // show window colour 4 instead of 7.
  whole[32] = 4;
  const fs::path left_names[] = {program.Dir / "qzlaby.CF$4242", program.Dir / "qzlaby.CF$4242.3",
                                 program.EarlierNewFile(), program.NewFile()};
  for (const bool by_a_save : {false, true}) {
    // A save can be cut short at any point: before the first byte, part of the way, or with the
    // whole record written. All three must go.
    for (const Bytes& left : {Bytes{}, Bytes(7, 0xEE), whole}) {
      SCOPED_TRACE(left.size());
      for (const fs::path& name : left_names) WriteBytes(name, left);
      ResetSettings();
      if (by_a_save) {
        CaptureConfig();
        SaveConfig();
        EXPECT_EQ(ReadBytes(program.ConfigFile()), DefaultRecordBytes());
        // The rounds that save create the configuration file; removing it means that the next
        // round's comparison sees only what that round wrote.
        fs::remove(program.ConfigFile());
      } else {
        LoadConfig();
        EXPECT_EQ(Settings.WindowColor, 7) << "its content is not taken";
        EXPECT_FALSE(fs::exists(program.ConfigFile())) << "nor put in place";
      }
      EXPECT_TRUE(program.NewFiles().empty());
    }
  }
}

TEST_F(SettingsTest, WhatIsNotALeftoverNewFileStaysAtStartUp) {
  // Each of these files misses one condition for being a leftover. This one has a proper name but
  // is one byte longer than a record; the three after it are short enough but have a letter among
  // the digits, no number at all, or another program's name.
  WriteBytes(program.EarlierNewFile(), Bytes(41, 1));
  WriteBytes(program.Dir / "qzlaby.CF$12a", Bytes(4, 1));
  WriteBytes(program.Dir / "qzlaby.CF", Bytes(4, 1));
  WriteBytes(program.Dir / "other.CF$12", Bytes(4, 1));
  LoadConfig();
  EXPECT_EQ(ReadBytes(program.EarlierNewFile()).size(), 41u) << "longer than any save writes";
  for (const char* name : {"qzlaby.CF$12a", "qzlaby.CF", "other.CF$12"})
    EXPECT_EQ(ReadBytes(program.Dir / name).size(), 4u) << name << ": not named as a new file of this program";
  fs::remove(program.EarlierNewFile());
  // A directory under a new file's name is not a leftover either, and the second start must leave
  // it with its contents.
  fs::create_directory(program.NewFile());
  fs::create_directory(program.NewFile() / "inside");
  LoadConfig();
  EXPECT_TRUE(fs::is_directory(program.NewFile() / "inside"));
}

// The program ends between writing the new file and putting it in place.
TEST_F(SettingsTest, ASaveInterruptedBeforeTheReplaceKeepsTheOldFile) {
  ResetSettings();
  CaptureConfig();
  ConfigRecord.Colors.Window = 3;
  SaveConfig();
  const Bytes old = ReadBytes(program.ConfigFile());
  ConfigRecord.Colors.Window = 5;
  // The hook runs once the new file is written and before it replaces the old one. The exception
  // leaves SaveConfig at that point, so the replace does not take place.
  BeforeConfigReplace = [] { throw std::runtime_error("power cut"); };
  EXPECT_THROW(SaveConfig(), std::runtime_error);
  // The hook stays set until it is cleared, and any later save would throw as well.
  BeforeConfigReplace = nullptr;
  EXPECT_EQ(ReadBytes(program.ConfigFile()), old);
  // The record in memory still holds 5 from the broken save, so the 3 checked below has to come
  // from the file.
  ResetSettings();
  LoadConfig();
  EXPECT_EQ(Settings.WindowColor, 3);
}

// Saves that must fail. SaveOverOldFile makes one good save, spoils the conditions, saves again
// and notes what the error box shows; the members below carry that to the checks.
// ExpectErrorBoxAndOldFile fits the cases where the old file is still in place, and the others
// check what applies to them.
class FailedSaveTest : public SettingsTest {
 protected:
  // Saves with the window colour 5 over a file holding 3, answering the error box;
  // returns the texts of the box.
  void SaveOverOldFile(const std::function<void()>& break_it) {
    ResetSettings();
    CaptureConfig();
    ConfigRecord.Colors.Window = 3;
    SaveConfig();
    old_ = ReadBytes(program.ConfigFile());
    // The order matters: the good save must be over before the conditions are spoiled, or there
    // would be no old file to compare with.
    break_it();
    ConfigRecord.Colors.Window = 5;
    // SaveConfig does not return while its error box is open, so both the look at the box and the
    // Enter that closes it are queued before the call. If no box came up, the strings would stay
    // empty and the title check would fail.
    Display().Call([this] {
      ASSERT_NE(ModalStack, nullptr);
      auto* box = dynamic_cast<MessageBox*>(ModalStack->Executed);
      ASSERT_NE(box, nullptr);
      title_ = StrView(box->Title);
      for (View* view = box->First; view != nullptr; view = view->Next) {
        if (auto* text = dynamic_cast<StaticText*>(view)) text_ = StrView(text->Text);
        // The box has a button with the close command as well; it is left out so that the list
        // holds only the captioned answers.
        if (auto* button = dynamic_cast<Button*>(view); button != nullptr && button->Command != cmdClose)
          buttons_.emplace_back(StrView(button->Caption));
      }
    });
    Display().Key(kbEnter);
    SaveConfig();
  }
  void ExpectErrorBoxAndOldFile() {
    EXPECT_EQ(title_, "Erreur");
    EXPECT_EQ(text_, "\r\r\x03" + "Impossible de sauvegarder le fichier de configuration."_cp);
    EXPECT_EQ(buttons_, std::vector<std::string>{"OK"});
    EXPECT_EQ(ModalStack, nullptr);
    // The record is applied even though it could not be written, so the session runs on with the
    // new colour while the file keeps the old one.
    EXPECT_EQ(Settings.WindowColor, 5) << "applied anyway";
    EXPECT_EQ(ReadBytes(program.ConfigFile()), old_) << "the old file byte for byte";
  }
  Bytes old_;
  std::string title_, text_;
  std::vector<std::string> buttons_;
};

TEST_F(FailedSaveTest, DirectoriesWhereverTheNewFileCouldGo) {
  // The hook is given the name about to be created and puts a directory there first. Another name
  // does not help, as it did when only the first was taken, and the save ends in the error box.
  SaveOverOldFile([] { BeforeConfigCreate = [](const std::string& name) { fs::create_directory(name); }; });
  ExpectErrorBoxAndOldFile();
  EXPECT_TRUE(fs::is_directory(program.NewFile())) << "what was there stays";
}

TEST_F(FailedSaveTest, ADirectoryInPlaceOfTheFile) {
  SaveOverOldFile([this] {
    // The new file can be written here, and only the last step fails, since a file cannot be
    // renamed over a directory. The old file is gone by the test's own doing, so the shared check
    // does not fit.
    fs::remove(program.ConfigFile());
    fs::create_directory(program.ConfigFile());
    WriteBytes(program.ConfigFile() / "inside", Bytes{1, 2, 3});
  });
  EXPECT_EQ(title_, "Erreur");
  EXPECT_TRUE(fs::is_directory(program.ConfigFile()));
  EXPECT_EQ(ReadBytes(program.ConfigFile() / "inside"), (Bytes{1, 2, 3}));
  EXPECT_TRUE(program.NewFiles().empty()) << "the new file goes away";
  EXPECT_EQ(Settings.WindowColor, 5);
}

// With no user configuration directory to go to instead.
TEST_F(FailedSaveTest, AWriteProtectedDirectory) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into write-protected directories";
  // Copied before the variable is unset, because the pointer getenv returns need not stay valid
  // after that.
  const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  SaveOverOldFile([this] {
    // Reading and searching stay allowed, so the old file can still be compared after the failed
    // save.
    fs::permissions(program.Dir, fs::perms::owner_read | fs::perms::owner_exec);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
  });
  if (!home.empty()) setenv("HOME", home.c_str(), 1);
  ExpectErrorBoxAndOldFile();
}

TEST_F(FailedSaveTest, AProgramPathTooLongForANameShowsTheBox) {
  // The directory part is 3 short of the limit and "/qzlaby" adds 7, so the path is 4 over it even
  // before the extension. The old file is still found through the fixture's own path.
  SaveOverOldFile([] { SetProgramPath(LongPath("", kMaxPathLength - 3, false) + "/qzlaby"); });
  EXPECT_EQ(title_, "Erreur");
  EXPECT_EQ(Settings.WindowColor, 5);
  EXPECT_EQ(ReadBytes(program.ConfigFile()), old_);
}

// A program path and the configuration file name expected from it; an empty name means that the
// path is too long to have one.
struct NameCase {
  std::string Program;
  std::string Config;
};

TEST(ConfigFileName, ExtensionReplacedOrAppended) {
  // With 7 characters left below the limit, "/q.CFG" takes 6, "/qz.CFG" takes exactly 7, and
  // "/qzl.CFG" would need 8. The extension therefore counts towards the length, not only the
  // program's path.
  const std::string long_dir = LongPath("", kMaxPathLength - 7, false);
  const NameCase cases[] = {
      {"/opt/jeux/qzlaby", "/opt/jeux/qzlaby.CFG"},
      {"/opt/jeux/QZLABY.EXE", "/opt/jeux/QZLABY.CFG"},
      {"/opt/jeux/qzlaby.x86_64", "/opt/jeux/qzlaby.CFG"},
      {"/opt/jeux/a.b.c", "/opt/jeux/a.b.CFG"},
      {"/opt/mes.jeux/qzlaby", "/opt/mes.jeux/qzlaby.CFG"},
      {"/opt/jeux/.qzlaby", "/opt/jeux/.qzlaby.CFG"},
      {long_dir + "/q", long_dir + "/q.CFG"},    // one short of the system's limit
      {long_dir + "/qz", long_dir + "/qz.CFG"},  // at the limit
      {long_dir + "/qzl", ""},                   // beyond: no name
      {"/" + std::string(200, 'd') + "/qzlaby", "/" + std::string(200, 'd') + "/qzlaby.CFG"},
  };
  for (const NameCase& c : cases) {
    SetProgramPath(c.Program);
    EXPECT_EQ(ConfigFileName(), c.Config) << c.Program;
  }
  SetProgramPath("");
  EXPECT_EQ(ConfigFileName(), ProgramPath() + ".CFG");  // this test program has no extension
}

}  // namespace

namespace {

// The file services a save and the memory report stand on.
TEST(SettingsFileServices, RenameReplacesInOneStepAndRefusesDirectories) {
  ProgramDirectory dir;
  const std::string a = (dir.Dir / "a").string(), b = (dir.Dir / "b").string();
  WriteBytes(a, Bytes{1, 2});
  WriteBytes(b, Bytes{3});
  EXPECT_EQ(DosRename(a, b), dosOk);
  EXPECT_EQ(ReadBytes(b), (Bytes{1, 2}));
  EXPECT_FALSE(fs::exists(a));
  // The same call again: a has moved away, so the source is missing, and b must not suffer from
  // the failed attempt.
  EXPECT_EQ(DosRename(a, b), dosFileNotFound);
  fs::create_directory(dir.Dir / "d");
  EXPECT_EQ(DosRename(b, (dir.Dir / "d").string()), dosAccessDenied);
  EXPECT_EQ(ReadBytes(b), (Bytes{1, 2}));
  // A missing directory in the target gives another error than a missing source file, so callers
  // can tell the two apart.
  EXPECT_EQ(DosRename(b, (dir.Dir / "gone" / "b").string()), dosPathNotFound);
}

TEST(SettingsFileServices, CommitDiskSpaceAndFullPath) {
  ProgramDirectory dir;
  int16_t handle = -1;
  ASSERT_EQ(DosOpen((dir.Dir / "c").string(), dosCreate, 0, handle), dosOk);
  uint16_t done = 0;
  EXPECT_EQ(DosWrite(handle, "x", 1, done), dosOk);
  EXPECT_EQ(DosCommit(handle), dosOk);
  EXPECT_EQ(DosClose(handle), dosOk);
  // The variable keeps its number after the close, so this checks that a handle no longer open is
  // refused.
  EXPECT_EQ(DosCommit(handle), dosInvalidHandle);
  uint64_t size = 0, free = 0;
  ASSERT_TRUE(DiskSpace(dir.Dir.string(), size, free));
  EXPECT_GT(size, 0u);
  EXPECT_LE(free, size);
  EXPECT_FALSE(DiskSpace((dir.Dir / "absent").string(), size, free));
  EXPECT_FALSE(DiskSpace("", size, free));
  EXPECT_EQ(FullPath("/tmp"), "/tmp");
  EXPECT_EQ(FullPath("sub/x").front(), '/');
  // A relative path is completed at the front and its own part stays unchanged at the end: the
  // last 6 characters are "/sub/x".
  EXPECT_EQ(FullPath("sub/x").substr(FullPath("sub/x").size() - 6), "/sub/x");
}

}  // namespace

// The settings record's defaults, and the persistent ones kept whole from one start
// to the next.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "settings/record/settings_record.h"
#include "settings/settings_fixture.h"

namespace {

// A persistent value at the greatest width the configuration file gives it, where
// it lies there, and the live setting it comes back into at the next start.
struct Persistent {
  // Printed when a check fails, to tell which row of the table it was.
  const char* Name;
  // Counted from 0 at the start of the file.
  size_t Offset;
  // The exact bytes expected at the offset, a word's low byte first; their number is also the
  // width the file gives the value.
  Bytes Stored;
  // Puts the value into the live setting, never into the record, so that CaptureConfig has to
  // carry it over.
  std::function<void()> Set;
  // A function rather than a value, because it must be read after the reload and not when the
  // table is built.
  std::function<int()> Live;
  // An int holds a whole unsigned word, so 0x8001 is compared as 32769 and a sign slipped in on
  // the way would show.
  int Expected;
};

// A setting and the value a reset must give it. Live is called only after the reset, though the
// table is built before it.
struct Default {
  const char* Name;
  std::function<int()> Live;
  int Expected;
};

// The settings are global, so they are reset before each test, to start from the defaults, and
// after it, to leave nothing changed for the next. The restart test at the end uses SettingsTest
// instead, since it needs a configuration file in a directory of its own.
class SettingsRecordTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSettings(); }
  void TearDown() override { ResetSettings(); }
};

TEST_F(SettingsRecordTest, EveryFieldStartsAtItsDefault) {
  // A reference, so the functions below read the global settings at the moment they are called,
  // not a copy made here.
  const SettingsRecord& s = Settings;
  const Default defaults[] = {
      {"SaverEnabled", [&] { return s.SaverEnabled; }, 1},
      {"SaverDelay", [&] { return s.SaverDelay; }, 180},
      {"SaverColor", [&] { return s.SaverColor; }, 9},
      {"SaverSpeed", [&] { return s.SaverSpeed; }, 100},
      {"CharWidth", [&] { return s.CharWidth; }, 8},
      {"LineHeight", [&] { return s.LineHeight; }, 10},
      {"TitleBarColor", [&] { return s.TitleBarColor; }, 1},
      {"SelectionColor", [&] { return s.SelectionColor; }, 0},
      {"BorderWidth", [&] { return s.BorderWidth; }, 2},
      {"WindowColor", [&] { return s.WindowColor; }, 7},
      {"ReliefInside", [&] { return s.ReliefInside; }, 0},
      {"ReliefOutside", [&] { return s.ReliefOutside; }, 1},
      {"ButtonFaceColor", [&] { return s.ButtonFaceColor; }, 7},
      {"ButtonTextColor", [&] { return s.ButtonTextColor; }, 0},
      {"ButtonHotKeyColor", [&] { return s.ButtonHotKeyColor; }, 15},
      {"ButtonDisabledColor", [&] { return s.ButtonDisabledColor; }, 8},
      {"ScrollBarSize", [&] { return s.ScrollBarSize; }, 15},
      {"ScrollBarColor", [&] { return s.ScrollBarColor; }, 8},
      {"ScrollArrowColor", [&] { return s.ScrollArrowColor; }, 7},
      {"ProgressEmptyColor", [&] { return s.ProgressEmptyColor; }, 8},
      {"ProgressDoneColor", [&] { return s.ProgressDoneColor; }, 12},
      {"ProgressTextColor", [&] { return s.ProgressTextColor; }, 14},
      {"ProgressMinWidth", [&] { return s.ProgressMinWidth; }, 34},
      {"ProgressMinHeight", [&] { return s.ProgressMinHeight; }, 10},
      {"HelpWindowColor", [&] { return s.HelpWindowColor; }, 14},
      {"HelpBackColor", [&] { return s.HelpBackColor; }, 7},
      {"HelpTextColor", [&] { return s.HelpTextColor; }, 0},
      {"HelpLinkColor", [&] { return s.HelpLinkColor; }, 14},
      {"HelpSelectColor", [&] { return s.HelpSelectColor; }, 8},
      {"HelpMarkColor", [&] { return s.HelpMarkColor; }, 15},
      {"HelpHeadingColor", [&] { return s.HelpHeadingColor; }, 1},
      {"FieldColor", [&] { return s.FieldColor; }, 7},
      {"FieldTextColor", [&] { return s.FieldTextColor; }, 0},
      {"SpinButtonWidth", [&] { return s.SpinButtonWidth; }, 12},
      {"ListColor", [&] { return s.ListColor; }, 7},
      {"ListTextColor", [&] { return s.ListTextColor; }, 0},
      {"ListBarColor", [&] { return s.ListBarColor; }, 0},
      {"MouseCursor", [&] { return s.MouseCursor; }, 0},
      {"MouseRepeat", [&] { return s.MouseRepeat; }, 150},
      {"MouseSwapButtons", [&] { return s.MouseSwapButtons; }, 0},
      {"UseEms", [] { return StorageUse.UseEms; }, 1},
      {"UseXms", [] { return StorageUse.UseXms; }, 1},
      {"UseVirtualMemory", [] { return StorageUse.UseVirtualMemory; }, 1},
      {"printer lines per page", [] { return PrinterSettings.LinesPerPage; }, 55},
      {"printer characters per line", [] { return PrinterSettings.CharsPerLine; }, 70},
      {"printer left margin", [] { return PrinterSettings.LeftMargin; }, 5},
      {"printer top margin", [] { return PrinterSettings.TopMargin; }, 2},
      {"printer tab width", [] { return PrinterSettings.TabWidth; }, 8},
      {"printer type", [] { return PrinterSettings.Description->TypeNumber; }, 0},
  };
  // Changed first, so that the reset is what brings each value back.
  std::memset(static_cast<void*>(&Settings), 0x5A, sizeof Settings);
  // A flag filled with 0x5A reads 90, never the 1 expected, so a field the reset forgot would
  // show.
  std::memset(static_cast<void*>(&StorageUse), 0x5A, sizeof StorageUse);
  // Set field by field rather than filled like the two above: PrinterSettings also holds the
  // pointer Description, which a fill would turn into a meaningless address that Live then
  // follows.
  PrinterSettings.LinesPerPage = PrinterSettings.TabWidth = 999;
  // Any entry but the first would do; the reset must bring back number 0.
  PrinterSettings.Description = &kPrinterDescriptions[4];
  ResetSettings();
  for (const Default& d : defaults) EXPECT_EQ(d.Live(), d.Expected) << d.Name;
  // An array has no single value for the table, so its bytes are checked here, each with all its
  // bits set.
  for (uint8_t byte : Settings.SolidPattern) EXPECT_EQ(byte, 0xFF);
}

TEST_F(SettingsRecordTest, ThePrinterStartsAsAsciiOnPrn) {
  EXPECT_EQ(PrinterSettings.Description, &kPrinterDescriptions[0]);
  // The type number indexes the names as well as the descriptions, so both tables must keep the
  // same order.
  EXPECT_STREQ(kPrinterTypeNames[PrinterSettings.Description->TypeNumber], "Ascii");
  EXPECT_STREQ(PrinterSettings.Port, "PRN");
}

TEST_F(SettingsRecordTest, PrinterTypesAndPortsInTheirOrder) {
  const char* const types[] = {"Ascii", "Epson", "HP", "IBM", "Laser Ibm", "PostScript"};
  // The program's own count bounds the loop, so a type added there needs its name added to the
  // list above too, or the loop would read past the list's end. The same holds for the ports
  // below.
  for (int i = 0; i < kPrinterTypeCount; ++i) {
    EXPECT_STREQ(kPrinterTypeNames[i], types[i]);
    // Ten characters is what the type's line in the printer dialog takes.
    EXPECT_LE(std::strlen(kPrinterTypeNames[i]), 10u);
    // The configuration keeps only this number and it serves as the index at the next start, so an
    // entry that is moved must have its number changed, and files already saved would then name
    // another printer.
    EXPECT_EQ(kPrinterDescriptions[i].TypeNumber, i);
  }
  const char* const ports[] = {"PRN", "LPT1", "LPT2", "LPT3", "LPT4", "COM1", "COM2", "COM3", "COM4"};
  for (int i = 0; i < kPortCount; ++i) {
    EXPECT_STREQ(kPortNames[i], ports[i]);
    // With its length byte, a port of four letters fills the five bytes the configuration file has
    // for it.
    EXPECT_LE(std::strlen(kPortNames[i]), 4u);
  }
}

TEST_F(SettingsRecordTest, TheFiveColoursAsOneValue) {
  // In order: title bar, window, selection, field and field text.
  EXPECT_EQ(Settings.Colors(), (ColorSet{1, 7, 0, 7, 0}));
  // Five different values, so two colours exchanged on the way would show. The first is wider than
  // its setting: of 0x0102 only the low byte, 2, is kept, and Colors() gives back 2 as well.
  Settings.SetColors({0x0102, 3, 4, 5, 6});
  EXPECT_EQ(Settings.TitleBarColor, 2) << "a byte";
  EXPECT_EQ(Settings.WindowColor, 3);
  EXPECT_EQ(Settings.SelectionColor, 4);
  EXPECT_EQ(Settings.FieldColor, 5);
  EXPECT_EQ(Settings.FieldTextColor, 6);
  EXPECT_EQ(Settings.Colors(), (ColorSet{2, 3, 4, 5, 6}));
}

TEST_F(SettingsRecordTest, CursorShapesByIndex) {
  const char* const names[] = {"Flèche", "Stylo", "Main"};
  for (int i = 0; i < kCursorShapeNameCount; ++i) {
    EXPECT_STREQ(kCursorShapeNames[i], names[i]);
    EXPECT_EQ(CursorShape(i), i);
  }
  // Outside 0 to 2 the shape falls back to the arrow. 3 is the first index past the end, and
  // 0x0101 would pass for 1, the pen, if it were cut to a byte before the check.
  for (const int index : {-1, 3, 5, 255, 0x0101}) EXPECT_EQ(CursorShape(index), 0) << index;
}

// Values that fill every bit the file keeps for them, both bytes of a word, come
// back as they were: no setting is cut narrower on the way to the file and back.
TEST_F(SettingsTest, EachPersistentValueComesBackWholeAfterARestart) {
  SettingsRecord& s = Settings;
  // The rows follow the file from byte 0 to byte 39 without a gap. The saver delay is live in
  // seconds but stored in minutes: 65520 / 60 is 1092, or 0x0444, written 44 04; one minute more
  // would be 65580 seconds, too many for a word. The title bar colour is a byte when live but a
  // word in the file, so its high byte stays 0. The port has no number to compare, so its Live
  // gives what strcmp returns, 0 when the names match.
  const Persistent values[] = {
      {"EMS allowed", 0, {0}, [] { StorageUse.UseEms = 0; }, [] { return StorageUse.UseEms; }, 0},
      {"XMS allowed", 1, {0}, [] { StorageUse.UseXms = 0; }, [] { return StorageUse.UseXms; }, 0},
      {"virtual memory allowed", 2, {0}, [] { StorageUse.UseVirtualMemory = 0; },
       [] { return StorageUse.UseVirtualMemory; }, 0},
      {"saver delay, 1092 minutes", 3, {0x44, 0x04}, [&] { s.SaverDelay = 65520; }, [&] { return s.SaverDelay; },
       65520},
      {"saver speed", 5, {0xFF, 0xFF}, [&] { s.SaverSpeed = 0xFFFF; }, [&] { return s.SaverSpeed; }, 0xFFFF},
      {"saver colour", 7, {0x01, 0x80}, [&] { s.SaverColor = 0x8001; }, [&] { return s.SaverColor; }, 0x8001},
      {"mouse repeat", 9, {0xFE, 0xFF}, [&] { s.MouseRepeat = 0xFFFE; }, [&] { return s.MouseRepeat; }, 0xFFFE},
      {"buttons swapped", 11, {1}, [&] { s.MouseSwapButtons = 1; }, [&] { return s.MouseSwapButtons; }, 1},
      {"the hand", 12, {2, 0}, [&] { s.MouseCursor = 2; }, [&] { return s.MouseCursor; }, 2},
      {"inner relief", 14, {0xFF}, [&] { s.ReliefInside = 0xFF; }, [&] { return s.ReliefInside; }, 0xFF},
      {"outer relief", 15, {0x80}, [&] { s.ReliefOutside = 0x80; }, [&] { return s.ReliefOutside; }, 0x80},
      {"border width", 16, {0xFF, 0xFF}, [&] { s.BorderWidth = 0xFFFF; }, [&] { return s.BorderWidth; }, 0xFFFF},
      {"PostScript", 18, {5, 0}, [] { PrinterSettings.Description = &kPrinterDescriptions[5]; },
       [] { return PrinterSettings.Description->TypeNumber; }, 5},
      {"port COM4", 20, {4, 'C', 'O', 'M', '4'}, [] { std::strcpy(PrinterSettings.Port, "COM4"); },
       [] { return std::strcmp(PrinterSettings.Port, "COM4"); }, 0},
      {"lines per page", 25, {0xFF}, [] { PrinterSettings.LinesPerPage = 255; },
       [] { return PrinterSettings.LinesPerPage; }, 255},
      {"characters per line", 26, {0xFE}, [] { PrinterSettings.CharsPerLine = 254; },
       [] { return PrinterSettings.CharsPerLine; }, 254},
      {"left margin", 27, {0x80}, [] { PrinterSettings.LeftMargin = 128; }, [] { return PrinterSettings.LeftMargin; },
       128},
      {"top margin", 28, {0xFD}, [] { PrinterSettings.TopMargin = 253; }, [] { return PrinterSettings.TopMargin; },
       253},
      {"tab width", 29, {0xFC}, [] { PrinterSettings.TabWidth = 252; }, [] { return PrinterSettings.TabWidth; }, 252},
      {"title bar colour, a byte", 30, {0xFF, 0}, [&] { s.TitleBarColor = 0xFF; }, [&] { return s.TitleBarColor; },
       0xFF},
      {"window colour", 32, {0xFF, 0xFF}, [&] { s.WindowColor = 0xFFFF; }, [&] { return s.WindowColor; }, 0xFFFF},
      {"selection colour", 34, {0x00, 0x80}, [&] { s.SelectionColor = 0x8000; }, [&] { return s.SelectionColor; },
       0x8000},
      {"field colour", 36, {0xFE, 0xFF}, [&] { s.FieldColor = 0xFFFE; }, [&] { return s.FieldColor; }, 0xFFFE},
      {"field text colour", 38, {0x01, 0x80}, [&] { s.FieldTextColor = 0x8001; }, [&] { return s.FieldTextColor; },
       0x8001},
  };
  ResetSettings();
  // All are set before the one save, so a value written over its neighbour's bytes would show as
  // well.
  for (const Persistent& value : values) value.Set();
  // Copies the live settings into the record, which is what the save writes; without it the file
  // would not hold the values just set.
  CaptureConfig();
  SaveConfig();
  const Bytes file = ReadBytes(program.ConfigFile());
  // Stops the test here when the size is wrong, since the slices below would run past the end of a
  // shorter file.
  ASSERT_EQ(file.size(), 40u);
  size_t covered = 0;
  for (const Persistent& value : values) {
    // Compares the raw bytes, not just the value after loading: a save and a load that both used
    // the same wrong place would otherwise agree with each other.
    EXPECT_EQ(Bytes(file.begin() + std::ptrdiff_t(value.Offset),
                    file.begin() + std::ptrdiff_t(value.Offset + value.Stored.size())),
              value.Stored)
        << value.Name;
    covered += value.Stored.size();
  }
  // The widths add up to 18 bytes before the printer's, 12 for the printer and 10 for the colours.
  // A setting added to the file needs its row here, and both sizes of 40 changed.
  EXPECT_EQ(covered, 40u) << "every byte of the file";
  // Takes the values set above out of the live settings, so that what is read below must have come
  // through LoadConfig.
  ResetSettings();
  LoadConfig();
  for (const Persistent& value : values) EXPECT_EQ(value.Live(), value.Expected) << value.Name;
}

}  // namespace

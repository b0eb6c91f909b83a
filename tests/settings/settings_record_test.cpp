// The settings record's defaults and the field widths the configuration file needs.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <type_traits>

#include "settings/settings_record.h"

namespace {

// The configuration file copies these fields whole: their widths are part of its format.
template <typename Field, typename Width>
constexpr bool kWidth = std::is_same_v<Field, Width>;
// is_same_v compares the exact type, so even a change of sign at the same width, such as int16_t,
// stops the build here.
static_assert(kWidth<decltype(SettingsRecord::SaverDelay), uint16_t>);
static_assert(kWidth<decltype(SettingsRecord::SaverSpeed), uint16_t>);
static_assert(kWidth<decltype(SettingsRecord::SaverColor), uint16_t>);
static_assert(kWidth<decltype(SettingsRecord::MouseRepeat), uint16_t>);
static_assert(kWidth<decltype(SettingsRecord::MouseSwapButtons), uint8_t>);
static_assert(kWidth<decltype(SettingsRecord::MouseCursor), uint8_t>);
static_assert(kWidth<decltype(SettingsRecord::ReliefInside), uint8_t>);
static_assert(kWidth<decltype(SettingsRecord::ReliefOutside), uint8_t>);
static_assert(kWidth<decltype(SettingsRecord::BorderWidth), uint16_t>);
static_assert(kWidth<decltype(SettingsRecord::TitleBarColor), uint8_t>);
static_assert(kWidth<decltype(SettingsRecord::WindowColor), uint16_t>);
static_assert(kWidth<decltype(SettingsRecord::SelectionColor), uint16_t>);
static_assert(kWidth<decltype(SettingsRecord::FieldColor), uint16_t>);
static_assert(kWidth<decltype(SettingsRecord::FieldTextColor), uint16_t>);
static_assert(kWidth<decltype(StorageChoices::UseEms), uint8_t>);
static_assert(kWidth<decltype(StorageChoices::UseXms), uint8_t>);
static_assert(kWidth<decltype(StorageChoices::UseVirtualMemory), uint8_t>);
// The type is kept as a one-byte number; the record stores that number, not the name.
static_assert(kWidth<decltype(PrinterDescription::TypeNumber), uint8_t>);
static_assert(sizeof(PrinterSettingsRecord::Port) == 5);  // four characters and the end
static_assert(kWidth<decltype(PrinterSettingsRecord::LinesPerPage), uint16_t>);
static_assert(kWidth<decltype(PrinterSettingsRecord::TabWidth), uint16_t>);

// One row of the table of defaults. Live is a function rather than a value, so that the field is
// read when the row is checked, after the reset, and not when the table is built. Fields of
// different widths are widened to int for the comparison.
struct Default {
  const char* Name;
  std::function<int()> Live;
  int Expected;
};

// The settings are globals that outlive a test, so they are reset on both sides: before, to start
// from known values, and after, to leave none of this test's values to the next one.
class SettingsRecordTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSettings(); }
  void TearDown() override { ResetSettings(); }
};

TEST_F(SettingsRecordTest, EveryFieldStartsAtItsDefault) {
  // A reference, not a copy: the functions below must see what the reset writes into Settings.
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
  // With this filling a one-byte field reads 90 and a two-byte field 23130. Neither number is an
  // expected default in the table, so a field the reset missed would show up.
  std::memset(static_cast<void*>(&StorageUse), 0x5A, sizeof StorageUse);
  // PrinterSettings holds a pointer, Description, so its fields are changed one by one instead of
  // being filled with a byte.
  PrinterSettings.LinesPerPage = PrinterSettings.TabWidth = 999;
  // Another valid entry, so that a missed reset gives type 4 instead of 0 and not a bad pointer.
  PrinterSettings.Description = &PrinterDescriptions[4];
  ResetSettings();
  // Each Live function is called here, after the reset; the name tells which row failed.
  for (const Default& d : defaults) EXPECT_EQ(d.Live(), d.Expected) << d.Name;
  // The pattern is an array and has no row in the table. Every byte must have all its bits set.
  for (uint8_t byte : Settings.SolidPattern) EXPECT_EQ(byte, 0xFF);
}

TEST_F(SettingsRecordTest, ThePrinterStartsAsAsciiOnPrn) {
  // Addresses are compared: Description has to point into the table itself, and a copy with equal
  // contents would fail.
  EXPECT_EQ(PrinterSettings.Description, &PrinterDescriptions[0]);
  EXPECT_STREQ(PrinterTypeNames[PrinterSettings.Description->TypeNumber], "Ascii");
  EXPECT_STREQ(PrinterSettings.Port, "PRN");
}

TEST_F(SettingsRecordTest, PrinterTypesAndPortsInTheirOrder) {
  // The order is part of the saved format, since the record keeps a type as its index: 5 is
  // PostScript. Moving a name would change the meaning of files already written.
  const char* const types[] = {"Ascii", "Epson", "HP", "IBM", "Laser Ibm", "PostScript"};
  for (int i = 0; i < PrinterTypeCount; ++i) {
    EXPECT_STREQ(PrinterTypeNames[i], types[i]);
    // Ten characters is the MaxLength of the type combo box in the printer dialog.
    EXPECT_LE(std::strlen(PrinterTypeNames[i]), 10u);
    // TypeNumber equals the position, so one number serves as index into both the names and the
    // descriptions.
    EXPECT_EQ(PrinterDescriptions[i].TypeNumber, i);
  }
  // Unlike the types, ports are saved by name. The combo box still uses this order, with PRN first
  // as the choice for a name it does not find.
  const char* const ports[] = {"PRN", "LPT1", "LPT2", "LPT3", "LPT4", "COM1", "COM2", "COM3", "COM4"};
  for (int i = 0; i < PortCount; ++i) {
    EXPECT_STREQ(PortNames[i], ports[i]);
    // Four characters and the closing zero just fill the five bytes of
    // PrinterSettingsRecord::Port.
    EXPECT_LE(std::strlen(PortNames[i]), 4u);
  }
}

TEST_F(SettingsRecordTest, TheFiveColoursAsOneValue) {
  // The order is title bar, window, selection, field, field text, and the values are the defaults
  // of those five fields.
  EXPECT_EQ(Settings.Colors(), (ColorSet{1, 7, 0, 7, 0}));
  // The title bar value is wider than its field: 0x0102 keeps its low byte, 2. The other four
  // values differ from one another, so two fields exchanged by mistake would be noticed.
  Settings.SetColors({0x0102, 3, 4, 5, 6});
  EXPECT_EQ(Settings.TitleBarColor, 2) << "a byte";
  EXPECT_EQ(Settings.WindowColor, 3);
  EXPECT_EQ(Settings.SelectionColor, 4);
  EXPECT_EQ(Settings.FieldColor, 5);
  EXPECT_EQ(Settings.FieldTextColor, 6);
  // Reading back gives 2 for the title bar, not 0x0102, because the upper byte was lost on
  // storing.
  EXPECT_EQ(Settings.Colors(), (ColorSet{2, 3, 4, 5, 6}));
}

TEST_F(SettingsRecordTest, CursorShapesByIndex) {
  const char* const names[] = {"Flèche", "Stylo", "Main"};
  for (int i = 0; i < CursorShapeCount; ++i) {
    EXPECT_STREQ(CursorShapeNames[i], names[i]);
    // An index within the table comes back unchanged.
    EXPECT_EQ(CursorShape(i), i);
  }
  // Indexes outside 0..2 fall back to 0, the first shape. 3 is the first one past the end, and
  // 0x0101 shows that the whole number is tested: cut to a byte it would be 1 and pass as a valid
  // shape.
  for (const int index : {-1, 3, 5, 255, 0x0101}) EXPECT_EQ(CursorShape(index), 0) << index;
}

}  // namespace

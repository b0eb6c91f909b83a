#pragma once
// The process-wide settings: look and feel, screen saver, mouse, storage choices
// and printer parameters, each starting at its built-in default.
#include <cstdint>

// The five persistent colours of windows and fields, in the order of the colours
// dialog and of the configuration file.
struct ColorSet {
  uint16_t TitleBar, Window, Selection, Field, FieldText;
  bool operator==(const ColorSet&) const = default;
};

// The mouse pointer shapes a setting names: 0 "Flèche", 1 "Stylo", 2 "Main".
constexpr int kCursorShapeNameCount = 3;
extern const char* const kCursorShapeNames[kCursorShapeNameCount];  // UTF-8
// An index as a shape: 0, 1 or 2 as it is, anything else the arrow (0).
uint8_t CursorShape(int index);

struct SettingsRecord {
  uint8_t SaverEnabled = 1;
  uint16_t SaverDelay = 180;  // seconds
  uint16_t SaverColor = 9;
  uint16_t SaverSpeed = 100;  // milliseconds per step
  uint8_t CharWidth = 8;
  uint8_t LineHeight = 10;
  uint8_t SolidPattern[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  uint8_t TitleBarColor = 1;
  uint16_t SelectionColor = 0;
  uint16_t BorderWidth = 2;
  uint16_t WindowColor = 7;
  uint8_t ReliefInside = 0;
  uint8_t ReliefOutside = 1;
  uint16_t ButtonFaceColor = 7;
  uint16_t ButtonTextColor = 0;
  uint16_t ButtonHotKeyColor = 15;
  uint16_t ButtonDisabledColor = 8;
  uint8_t ScrollBarSize = 15;
  uint8_t ScrollBarColor = 8;
  uint8_t ScrollArrowColor = 7;
  uint8_t ProgressEmptyColor = 8;
  uint8_t ProgressDoneColor = 12;
  uint8_t ProgressTextColor = 14;
  uint8_t ProgressMinWidth = 34;
  uint8_t ProgressMinHeight = 10;
  uint8_t HelpWindowColor = 14;
  uint8_t HelpBackColor = 7;
  uint8_t HelpTextColor = 0;
  uint8_t HelpLinkColor = 14;
  uint8_t HelpSelectColor = 8;
  uint8_t HelpMarkColor = 15;
  uint8_t HelpHeadingColor = 1;
  uint16_t FieldColor = 7;
  uint16_t FieldTextColor = 0;
  uint8_t SpinButtonWidth = 12;
  uint8_t ListColor = 7;
  uint8_t ListTextColor = 0;
  uint8_t ListBarColor = 0;
  uint8_t MouseCursor = 0;  // 0 "Flèche", 1 "Stylo", 2 "Main"
  uint16_t MouseRepeat = 150;  // milliseconds
  uint8_t MouseSwapButtons = 0;

  // The five persistent colours as one value; the title bar keeps the low byte
  // of what it is given.
  ColorSet Colors() const { return {TitleBarColor, WindowColor, SelectionColor, FieldColor, FieldTextColor}; }
  void SetColors(const ColorSet& colors);
};

// Which media may hold off-screen images.
struct StorageChoices {
  uint8_t UseEms = 1;
  uint8_t UseXms = 1;
  uint8_t UseVirtualMemory = 1;
};

struct PrinterDescription {
  uint8_t TypeNumber;
};

constexpr int kPrinterTypeCount = 6;
constexpr int kPortCount = 9;

struct PrinterSettingsRecord {
  const PrinterDescription* Description;
  char Port[5];  // at most 4 characters, zero-terminated
  uint16_t LinesPerPage = 55;
  uint16_t CharsPerLine = 70;
  uint16_t LeftMargin = 5;
  uint16_t TopMargin = 2;
  uint16_t TabWidth = 8;
};

extern SettingsRecord Settings;
extern StorageChoices StorageUse;
extern PrinterSettingsRecord PrinterSettings;
extern const PrinterDescription kPrinterDescriptions[kPrinterTypeCount];
extern const char* const kPrinterTypeNames[kPrinterTypeCount];
extern const char* const kPortNames[kPortCount];

// Puts every record back to its defaults (tests, and before loading a configuration).
void ResetSettings();

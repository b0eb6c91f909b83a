/*
 * Defines the process-wide settings objects with the printer and pointer name tables, and lets
 * ResetSettings put the objects back to their defaults. The printer tables run in parallel: one
 * index picks both the name and the description.
 */
#include "settings/record/settings_record.h"

const PrinterDescription kPrinterDescriptions[kPrinterTypeCount] = {{0}, {1}, {2}, {3}, {4}, {5}};
const char* const kPrinterTypeNames[kPrinterTypeCount] = {"Ascii", "Epson", "HP",
                                                        "IBM",   "Laser Ibm", "PostScript"};
const char* const kPortNames[kPortCount] = {"PRN",  "LPT1", "LPT2", "LPT3", "LPT4",
                                          "COM1", "COM2", "COM3", "COM4"};

const char* const kCursorShapeNames[kCursorShapeNameCount] = {"Flèche", "Stylo", "Main"};

uint8_t CursorShape(int index) {
  return index >= 0 && index < kCursorShapeNameCount ? static_cast<uint8_t>(index) : 0;
}

void SettingsRecord::SetColors(const ColorSet& colors) {
  // The cast drops the high byte, so 0x0107 comes back from Colors() as 7.
  TitleBarColor = static_cast<uint8_t>(colors.TitleBar);
  WindowColor = colors.Window;
  SelectionColor = colors.Selection;
  FieldColor = colors.Field;
  FieldTextColor = colors.FieldText;
}

SettingsRecord Settings;
StorageChoices StorageUse;
// Description and Port have no default in the struct, so they are given here and again in
// ResetSettings.
PrinterSettingsRecord PrinterSettings = {&kPrinterDescriptions[0], "PRN"};

void ResetSettings() {
  Settings = SettingsRecord{};
  StorageUse = StorageChoices{};
  PrinterSettings = PrinterSettingsRecord{&kPrinterDescriptions[0], "PRN"};
}

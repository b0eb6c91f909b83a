#include "settings/record/settings_record.h"

const PrinterDescription PrinterDescriptions[PrinterTypeCount] = {{0}, {1}, {2}, {3}, {4}, {5}};
const char* const PrinterTypeNames[PrinterTypeCount] = {"Ascii", "Epson", "HP",
                                                        "IBM",   "Laser Ibm", "PostScript"};
const char* const PortNames[PortCount] = {"PRN",  "LPT1", "LPT2", "LPT3", "LPT4",
                                          "COM1", "COM2", "COM3", "COM4"};

const char* const CursorShapeNames[CursorShapeCount] = {"Flèche", "Stylo", "Main"};

uint8_t CursorShape(int index) {
  return index >= 0 && index < CursorShapeCount ? static_cast<uint8_t>(index) : 0;
}

void SettingsRecord::SetColors(const ColorSet& colors) {
  TitleBarColor = static_cast<uint8_t>(colors.TitleBar);
  WindowColor = colors.Window;
  SelectionColor = colors.Selection;
  FieldColor = colors.Field;
  FieldTextColor = colors.FieldText;
}

SettingsRecord Settings;
StorageChoices StorageUse;
PrinterSettingsRecord PrinterSettings = {&PrinterDescriptions[0], "PRN"};

void ResetSettings() {
  Settings = SettingsRecord{};
  StorageUse = StorageChoices{};
  PrinterSettings = PrinterSettingsRecord{&PrinterDescriptions[0], "PRN"};
}

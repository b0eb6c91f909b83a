/*
 * Defines the settings objects and the printer name tables, and resets the objects to their
 * defaults by assigning freshly built records.
 */
#include "settings/settings_record.h"

const PrinterDescription PrinterDescriptions[PrinterTypeCount] = {{0}, {1}, {2}, {3}, {4}, {5}};
// Same order as PrinterDescriptions, so index 2 is both "HP" and type number 2.
const char* const PrinterTypeNames[PrinterTypeCount] = {"Ascii", "Epson", "HP",
                                                        "IBM",   "Laser Ibm", "PostScript"};
const char* const PortNames[PortCount] = {"PRN",  "LPT1", "LPT2", "LPT3", "LPT4",
                                          "COM1", "COM2", "COM3", "COM4"};

SettingsRecord Settings;
StorageChoices StorageUse;
PrinterSettingsRecord PrinterSettings = {&PrinterDescriptions[0], "PRN"};

void ResetSettings() {
  Settings = SettingsRecord{};
  StorageUse = StorageChoices{};
  PrinterSettings = PrinterSettingsRecord{&PrinterDescriptions[0], "PRN"};
}

#pragma once
// "Paramètres de contrôle du système": which memory the screen copies may use, the
// screen saver, the look of windows and the mouse, with "~Test" buttons that try a
// choice at once, and the way to the colours and printer dialogs and the memory
// report. "Enre~gistre" saves the configuration file; "~Annule" takes back what the
// tests changed.
#include <cstdint>

#include "controls/check_box.h"
#include "controls/color_spin.h"
#include "controls/combo_box.h"
#include "controls/spin_box.h"
#include "settings/record/settings_record.h"
#include "windows/window.h"

// Flags of RunSystemSettings.
constexpr uint16_t sfPrinterButton = 0x0001;
constexpr uint16_t sfColorsButton = 0x0002;

class SystemDialog : public Window {
 public:
  SystemDialog(uint16_t flags, uint16_t help_context, uint16_t memory_help, uint16_t printer_help,
               uint16_t colors_help);
  void HandleEvent(Event& event) override;

  // Sets RedrawNeeded: whether the window look differs from what it was when the
  // dialog was built.
  void CompareLook();

  uint16_t ColorsHelp, PrinterHelp, MemoryHelp;
  uint8_t SavedReliefInside, SavedReliefOutside, SavedSwapButtons;
  uint16_t SavedRepeat, SavedBorder;
  bool WindowTestDone = false;
  bool MouseTestDone = false;
  ColorSet SavedColors;
  bool ColorsChanged = false;

  CheckBox* UseEms;
  CheckBox* UseXms;
  CheckBox* UseVirtualMemory;
  SpinBox* Delay;
  SpinBox* Speed;
  ColorSpin* SaverColor;
  CheckBox* ReliefInside;
  CheckBox* ReliefOutside;
  SpinBox* Border;
  SpinBox* Repeat;
  CheckBox* SwapButtons;
  ComboBox* Cursor;
};

// Runs the dialog; "Enre~gistre" saves the configuration, and a changed window
// look repaints the whole screen once the dialog has gone.
void RunSystemSettings(uint16_t flags, uint16_t help_context, uint16_t memory_help, uint16_t printer_help,
                       uint16_t colors_help);

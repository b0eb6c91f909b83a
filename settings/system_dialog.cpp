/*
 * Edits two sets of values: Settings, which is live, and ConfigRecord, which is what gets saved.
 * The constructor keeps a copy of the live look and mouse values; the test commands then write
 * control values into Settings at once, and cmdCancel uses the copies to undo them. cmdOk gathers
 * the controls into ConfigRecord, and RunSystemSettings saves it after the dialog has ended.
 * CompareLook links the two through the global RedrawNeeded, which decides whether the screen is
 * repainted.
 */
#include "settings/system_dialog.h"

#include "app/application.h"
#include "app/screen_saver.h"
#include "controls/string_list.h"
#include "platform/display.h"
#include "platform/graphics/cp437.h"
#include "settings/colors_dialog.h"
#include "settings/config_file.h"
#include "settings/memory_report.h"
#include "settings/printer_dialog.h"
#include "settings/record/settings_record.h"
#include "settings/settings_commands.h"
#include "settings/settings_unit.h"
#include "views/mouse.h"
#include "windows/button.h"
#include "windows/centered_bounds.h"
#include "windows/etched_box.h"
#include "windows/label.h"
#include "windows/static_text.h"

namespace {

constexpr int16_t kWidth = 505;
constexpr int16_t kHeight = 296;

CheckBox* AddCheckBox(Window* dialog, int16_t x, int16_t y, int16_t label_x, int16_t label_y,
                      const char* caption) {
  auto* box = new CheckBox(x, y, 0);
  dialog->Insert(new Label(label_x, label_y, ToCp437(caption), box));
  dialog->Insert(box);
  return box;
}

// Returns the spin under its own type, so one helper serves both SpinBox and ColorSpin members.
template <typename Spin>
Spin* AddSpin(Window* dialog, Spin* spin, int16_t label_x, int16_t label_y, const char* caption) {
  dialog->Insert(new Label(label_x, label_y, ToCp437(caption), spin));
  dialog->Insert(spin);
  return spin;
}

SpinBox* NewSpin(int16_t x, int16_t y, int value, int16_t minimum, int16_t maximum, int16_t page_step,
                 int16_t step) {
  auto* spin = new SpinBox(x, y, 0);
  spin->SetParams(static_cast<int16_t>(value), minimum, maximum, page_step, step);
  return spin;
}

void AddText(Window* dialog, int16_t x, int16_t y, int16_t columns, const char* text, uint8_t color) {
  dialog->Insert(new StaticText(x, y, columns, 1, ToCp437(text), color));
}

}  // namespace

// The saved copies are taken in the initialiser list, before any test can alter Settings; both the
// undo in cmdCancel and CompareLook rely on them.
SystemDialog::SystemDialog(uint16_t flags, uint16_t help_context, uint16_t memory_help, uint16_t printer_help,
                           uint16_t colors_help)
    : Window(CenteredLeft(kWidth), CenteredTop(kHeight), CenteredRight(kWidth), CenteredBottom(kHeight),
             "Paramètres de contrôle du système"_cp, 11, help_context),
      ColorsHelp(colors_help),
      PrinterHelp(printer_help),
      MemoryHelp(memory_help),
      SavedReliefInside(Settings.ReliefInside),
      SavedReliefOutside(Settings.ReliefOutside),
      SavedSwapButtons(Settings.MouseSwapButtons),
      SavedRepeat(Settings.MouseRepeat),
      SavedBorder(Settings.BorderWidth),
      SavedColors(Settings.Colors()) {
  Insert(new EtchedBox(5, 5, 240, 124));
  AddText(this, 13, 15, 30, "Utilisation de la mémoire :", 1);
  UseEms = AddCheckBox(this, 10, 29, 31, 32, "Extension mémoire ~EMS");
  UseXms = AddCheckBox(this, 10, 50, 31, 53, "Mémoire étendue ~XMS");
  UseVirtualMemory = AddCheckBox(this, 10, 70, 31, 73, "Mém~oire virtuelle");
  Insert(new Button(14, 92, 215, 24, cmMemoryReport, 0, "~Ressources mémoires"_cp, 0));

  Insert(new EtchedBox(245, 5, 480, 124));
  AddText(this, 253, 15, 25, "Economiseur d'écran :", 1);
  // The live delay is in seconds and the control in minutes: the default 180 shows as 3. cmdOk
  // stores the minutes in ConfigRecord without converting them back.
  Delay = AddSpin(this, NewSpin(336, 30, Settings.SaverDelay / 60, 1, 99, 10, 1), 250, 37, "Dé~lai :");
  AddText(this, 412, 38, 8, "minutes", 0);
  Speed = AddSpin(this, NewSpin(336, 60, Settings.SaverSpeed, 0, 500, 100, 10), 250, 67, "Rapi~dité :");
  AddText(this, 412, 68, 2, "ms", 0);
  SaverColor = AddSpin(this, new ColorSpin(336, 90, Settings.SaverColor, 0), 250, 97, "Co~uleur :");
  Insert(new Button(412, 90, 60, 24, cmSaverTest, 0, "~Test", 0));

  Insert(new EtchedBox(5, 129, 240, 224));
  AddText(this, 13, 139, 25, "Fenêtres :", 1);
  ReliefInside = AddCheckBox(this, 10, 149, 31, 152, "Relief i~ntérieur");
  ReliefOutside = AddCheckBox(this, 10, 169, 31, 172, "Relief E~xtérieur");
  Border = AddSpin(this, NewSpin(96, 189, ConfigRecord.BorderWidth, 0, 5, 1, 1), 10, 197, "~Bordure :");
  Insert(new Button(170, 189, 60, 24, cmWindowTest, 0, "~Test", 0));

  Insert(new EtchedBox(245, 129, 480, 224));
  AddText(this, 253, 137, 10, "Souris :", 1);
  Repeat = AddSpin(this, NewSpin(350, 149, Settings.MouseRepeat, 0, 500, 100, 10), 250, 156, "Ré~pétition :");
  AddText(this, 426, 157, 2, "ms", 0);
  SwapButtons = AddCheckBox(this, 250, 177, 271, 180, "In~version des boutons");
  auto* shapes = new StringList(kCursorShapeNameCount, 1);
  // The position in this list is the shape number that Settings.MouseCursor and CursorShape use,
  // so the order of the names matters.
  for (const char* name : kCursorShapeNames) shapes->Insert(NewStr(ToCp437(name)));
  Cursor = new ComboBox(328, 194, 6, 6, shapes, false, 0);
  Insert(new Label(250, 202, "Cur~seur :", Cursor));
  Insert(Cursor);
  Cursor->SelectItem(Settings.MouseCursor);
  Insert(new Button(410, 194, 60, 24, cmMouseTest, 0, "~Test", 0));

  // Gives 232, just below the lower boxes, which end at 224.
  const auto row = static_cast<int16_t>(kHeight - 64);
  // Each optional button moves the start left by half its pitch, which keeps the row centred. With
  // only the two fixed buttons x is 252 - 104 = 148; with all five it is 148 - 45 - 50 - 50 = 3,
  // and the last button ends at 483.
  int x = kWidth / 2 - 104 - (help_context != 0 ? 45 : 0) - (flags & sfPrinterButton ? 50 : 0) -
          (flags & sfColorsButton ? 50 : 0);
  // x is captured by reference and advances with each call, so the order of the calls is the order
  // on screen.
  auto button = [&](int width, int pitch, uint16_t command, uint16_t key, const char* caption) {
    Insert(new Button(static_cast<int16_t>(x), row, static_cast<int16_t>(width), 24, command, key, caption, 0));
    x += pitch;
  };
  if (help_context != 0) button(80, 90, cmdHelp, kbF1, "A~ide");
  if (flags & sfPrinterButton) button(90, 100, cmPrinter, 0, "I~mprimante");
  if (flags & sfColorsButton) button(90, 100, cmColors, 0, "~Couleurs");
  button(90, 100, cmdOk, kbEnter, "Enre~gistre");
  button(90, 100, cmdCancel, kbEsc, "~Annule");

  UseEms->SetData(&ConfigRecord.UseEms);
  UseXms->SetData(&ConfigRecord.UseXms);
  UseVirtualMemory->SetData(&ConfigRecord.UseVirtualMemory);
  ReliefInside->SetData(&ConfigRecord.ReliefInside);
  ReliefOutside->SetData(&ConfigRecord.ReliefOutside);
  SwapButtons->SetData(&ConfigRecord.MouseSwapButtons);
}

// Sets the flag afresh from the live values at each call, so a true from an earlier test does not
// linger once the look is back to the saved one.
void SystemDialog::CompareLook() {
  RedrawNeeded = Settings.ReliefInside != SavedReliefInside || Settings.ReliefOutside != SavedReliefOutside ||
                 Settings.BorderWidth != SavedBorder || Settings.Colors() != SavedColors;
}

void SystemDialog::HandleEvent(Event& event) {
  Window::HandleEvent(event);
  if (event.Kind != evCommand) return;
  switch (event.Command) {
    // Only the border and the two reliefs go into Settings here; the other values are stored in
    // ConfigRecord alone.
    case cmdOk: {
      ConfigRecord.MouseCursor = static_cast<uint16_t>(Cursor->GetIndex());
      ConfigRecord.BorderWidth = static_cast<uint16_t>(Border->Value);
      Settings.BorderWidth = static_cast<uint16_t>(Border->Value);
      ReliefInside->GetData(&Settings.ReliefInside);
      ReliefOutside->GetData(&Settings.ReliefOutside);
      ConfigRecord.ReliefInside = Settings.ReliefInside;
      ConfigRecord.ReliefOutside = Settings.ReliefOutside;
      ConfigRecord.MouseRepeat = static_cast<uint16_t>(Repeat->Value);
      ConfigRecord.SaverDelay = static_cast<uint16_t>(Delay->Value);
      ConfigRecord.SaverSpeed = static_cast<uint16_t>(Speed->Value);
      ConfigRecord.SaverColor = static_cast<uint16_t>(SaverColor->Value);
      UseEms->GetData(&ConfigRecord.UseEms);
      UseXms->GetData(&ConfigRecord.UseXms);
      UseVirtualMemory->GetData(&ConfigRecord.UseVirtualMemory);
      SwapButtons->GetData(&ConfigRecord.MouseSwapButtons);
      // Must follow the assignments to Settings, which it compares, and precede the colour test
      // below, whose true it would otherwise overwrite.
      CompareLook();
      // The save applies the record's colours, which a colours dialog of an earlier
      // run may have changed while the live ones were taken back: they count too.
      if (ColorSet(ConfigRecord.Colors) != SavedColors) RedrawNeeded = true;
      return;  // the modal loop ends the dialog
    }
    case cmdCancel:
      // Compared before the undo: the screen may still show a tested look, and after the undo the
      // values would match and the closing repaint would be skipped.
      CompareLook();
      if (WindowTestDone) {
        Settings.ReliefInside = SavedReliefInside;
        Settings.ReliefOutside = SavedReliefOutside;
        Settings.BorderWidth = SavedBorder;
      }
      if (MouseTestDone) {
        Settings.MouseSwapButtons = SavedSwapButtons;
        Settings.MouseRepeat = SavedRepeat;
        SetInputRepeatDelay(Settings.MouseRepeat);
        // The mouse test shows a shape without writing Settings.MouseCursor, so that field still
        // holds the one to return to.
        SetMouseCursor(Settings.MouseCursor);
      }
      if (ColorsChanged) Settings.SetColors(SavedColors);
      return;
    case cmMouseTest:
      // CursorShape turns an index outside the list into the arrow.
      SetMouseCursor(CursorShape(Cursor->GetIndex()));
      Settings.MouseSwapButtons = SwapButtons->Ticked;
      Settings.MouseRepeat = static_cast<uint16_t>(Repeat->Value);
      SetInputRepeatDelay(Settings.MouseRepeat);
      MouseTestDone = true;
      break;
    case cmWindowTest:
      // The test changes the live look only; ConfigRecord keeps its values until cmdOk.
      Settings.ReliefInside = ReliefInside->Ticked;
      Settings.ReliefOutside = ReliefOutside->Ticked;
      Settings.BorderWidth = static_cast<uint16_t>(Border->Value);
      RedrawAll();
      WindowTestDone = true;
      break;
    case cmColors:
      if (ExecView(new ColorsDialog(ColorsHelp), &ConfigRecord.Colors) == cmdOk) {
        CompareLook();
        // This is also true when only a tested border or relief differs; cmdCancel then puts back
        // colours that had not changed, which does no harm.
        ColorsChanged = RedrawNeeded;
      } else {
        // The flag has to be worked out before the colours go back, because it tells whether the
        // screen was painted with others and needs the repaint below.
        CompareLook();
        Settings.SetColors(SavedColors);
      }
      if (RedrawNeeded) RedrawAll();
      break;
    case cmSaverTest: {
      // cmdCancel does not restore the saver fields, so the test puts them back itself: the chosen
      // speed and colour are live only while ScreenSaver runs.
      const uint16_t speed = Settings.SaverSpeed, color = Settings.SaverColor;
      Settings.SaverSpeed = static_cast<uint16_t>(Speed->Value);
      Settings.SaverColor = static_cast<uint16_t>(SaverColor->Value);
      ScreenSaver();
      RedrawAll();
      Settings.SaverSpeed = speed;
      Settings.SaverColor = color;
      break;
    }
    case cmMemoryReport:
      ExecView(new MemoryReport(MemoryHelp), nullptr);
      break;
    case cmPrinter:
      ExecView(new PrinterDialog(PrinterHelp), nullptr);
      break;
    default:
      return;
  }
  // Reached by the commands handled here, so they go no further; cmdOk, cmdCancel and unknown
  // commands return earlier with the event intact.
  ClearEvent(event);
}

void RunSystemSettings(uint16_t flags, uint16_t help_context, uint16_t memory_help, uint16_t printer_help,
                       uint16_t colors_help) {
  if (ExecView(new SystemDialog(flags, help_context, memory_help, printer_help, colors_help), nullptr) == cmdOk)
    SaveConfig();
  // Comes after the save, which applies the record's colours, and also after a cancel, so that the
  // repaint uses the final values.
  if (RedrawNeeded) RedrawAll();
}

/*
 * Edits the printer part of ConfigRecord: the constructor creates the controls and fills them from
 * the record, and HandleEvent copies them back when cmdOk arrives and Valid accepts it. Until then
 * the record stays untouched, so cancelling needs no undo. Storing also points
 * PrinterSettings.Description at the chosen type. Nothing here writes the configuration file; that
 * happens when RunSystemSettings saves after its own dialog ends with cmdOk.
 */
#include "settings/printer_dialog.h"

#include "controls/string_list.h"
#include "platform/graphics/cp437.h"
#include "settings/config_file.h"
#include "settings/record/settings_record.h"
#include "windows/button.h"
#include "windows/centered_bounds.h"
#include "windows/etched_box.h"
#include "windows/label.h"
#include "windows/static_text.h"

namespace {

constexpr int16_t kWidth = 430;
constexpr int16_t kHeight = 260;
constexpr int16_t kLineX = 192;
// To the right of both boxes, which end at x 320.
constexpr int16_t kButtonX = 325;

// List positions follow the array order, which lets the constructor select a type by its number
// and HandleEvent use the index as that number.
StringList* Names(const char* const* names, int count) {
  auto* list = new StringList(static_cast<int16_t>(count), 1);
  for (int i = 0; i < count; ++i) list->Insert(NewStr(names[i]));
  return list;
}

ByteLine* NumberLine(Window* dialog, int16_t label_y, int16_t y, const char* caption, int32_t maximum) {
  auto* line = new ByteLine(kLineX, y, 0);
  line->Width = static_cast<int16_t>(line->Width - 8);
  // The lower limit is 1 for all five numbers, so a margin of 0 keeps the dialog from ending with
  // cmdOk.
  line->SetRange(1, maximum);
  dialog->Insert(new Label(10, label_y, ToCp437(caption), line));
  dialog->Insert(line);
  return line;
}

}  // namespace

PrinterDialog::PrinterDialog(uint16_t help_context)
    : Window(CenteredLeft(kWidth), CenteredTop(kHeight), CenteredRight(kWidth), CenteredBottom(kHeight),
             "Définition des paramètres de l'imprimante"_cp, 11, help_context) {
  StringList* types = Names(kPrinterTypeNames, kPrinterTypeCount);
  StringList* ports = Names(kPortNames, kPortCount);
  Type = new ComboBox(58, 5, 10, 10, types, false, 0);
  Insert(new Label(2, 10, "~Type :", Type));
  Insert(Type);
  Port = new ComboBox(256, 5, 4, 4, ports, false, 0);
  Insert(new Label(184, 10, "~Sortie :", Port));
  Insert(Port);
  Insert(new EtchedBox(5, 38, 320, 108));
  ByteLine* left = NumberLine(this, 55, 48, "Marge de ~Gauche :", 70);
  Insert(new StaticText(232, 55, 10, 1, "caractères"_cp, 0));
  ByteLine* top = NumberLine(this, 83, 78, "Marge du ~Haut :", 66);
  Insert(new StaticText(232, 85, 6, 1, "lignes", 0));
  Insert(new EtchedBox(5, 118, 320, 218));
  ByteLine* lines = NumberLine(this, 135, 128, "~Lignes par page :", 72);
  ByteLine* chars = NumberLine(this, 165, 158, "~Caractères par ligne :", 132);
  ByteLine* tab = NumberLine(this, 195, 188, "Ta~bulation :", 20);
  Insert(new StaticText(232, 195, 10, 1, "caractères"_cp, 0));
  // The slot order is that of the fields array in HandleEvent, not that of the screen, where the
  // margins come first; change both together.
  Numbers[0] = lines;
  Numbers[1] = chars;
  Numbers[2] = left;
  Numbers[3] = top;
  Numbers[4] = tab;

  Port->SetData(ConfigRecord.Port);
  lines->SetData(&ConfigRecord.LinesPerPage);
  chars->SetData(&ConfigRecord.CharsPerLine);
  left->SetData(&ConfigRecord.LeftMargin);
  top->SetData(&ConfigRecord.TopMargin);
  tab->SetData(&ConfigRecord.TabWidth);
  // The type is kept as its list position, so 2 selects "HP".
  Type->SelectItem(static_cast<int16_t>(ConfigRecord.PrinterType));

  if (help_context != 0) Insert(new Button(kButtonX, 100, 80, 24, cmdHelp, kbF1, "A~ide", 0));
  Insert(new Button(kButtonX, 145, 80, 24, cmdOk, kbEnter, "~Ok", 0));
  Insert(new Button(kButtonX, 190, 80, 24, cmdCancel, kbEsc, "~Annule", 0));
}

void PrinterDialog::HandleEvent(Event& event) {
  Window::HandleEvent(event);
  // Stored only when the dialog can end: a number below its minimum keeps it open
  // and must leave the record as it was.
  if (event.Kind != evCommand || event.Command != cmdOk || !Valid(cmdOk)) return;
  const int16_t type = Type->GetIndex();
  ConfigRecord.PrinterType = static_cast<uint16_t>(type);
  // An index outside 0 to 5 leaves the previous description in place instead of pointing outside
  // the table.
  if (type >= 0 && type < kPrinterTypeCount) PrinterSettings.Description = &kPrinterDescriptions[type];
  Port->GetData(ConfigRecord.Port);
  uint8_t* const fields[5] = {&ConfigRecord.LinesPerPage, &ConfigRecord.CharsPerLine, &ConfigRecord.LeftMargin,
                              &ConfigRecord.TopMargin, &ConfigRecord.TabWidth};
  for (int i = 0; i < 5; ++i) Numbers[i]->GetData(fields[i]);
}

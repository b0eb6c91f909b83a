/*
 * Builds the two number lines and three buttons of a maze size dialog and refuses a size out of
 * bounds when the player confirms. The inserting functions take any Window, so other dialogs can
 * use the same parts.
 */
#include "game/size_dialog.h"

#include "app/application.h"
#include "controls/message_box.h"
#include "controls/word_line.h"
#include "game/maze_grid.h"
#include "platform/graphics/cp437.h"
#include "platform/graphics/graph.h"
#include "windows/icon_button.h"
#include "windows/label.h"

void ShowMazeSizeRefused(uint16_t help_context) {
  ExecView(new MessageBox(std::string("\r\r\x03") +
                              "Vous devez entrer une largeur comprise entre 10 et 100 et une "
                              "largeur comprise entre 10 et 90)."_cp,
                          mtError, mbOk, 37, help_context),
           nullptr);
}

void InsertSizeLines(Window& dialog) {
  // No range: Valid checks both values on OK; a number past the record's
  // 65535 still brings the field's box, which names the size's own bounds.
  auto* width_line = new WordLine(90, 5, 0);
  // These bounds only serve the field's own message; they do not restrict what is typed.
  width_line->NameLimits(kMinMazeWidth, kMaxMazeWidth);
  dialog.Insert(new Label(5, 7, "~Largeur :"_cp, width_line));
  dialog.Insert(width_line);
  auto* height_line = new WordLine(90, 45, 0);
  height_line->NameLimits(kMinMazeHeight, kMaxMazeHeight);
  dialog.Insert(new Label(5, 47, "~Hauteur :"_cp, height_line));
  dialog.Insert(height_line);
}

void InsertSizeButtons(Window& dialog) {
  // The buttons hang from the bottom edge and end at x = 315, so the dialog must be at least that
  // wide.
  const int16_t h = dialog.Height;
  dialog.Insert(new IconButton(5, h - 75, 100, 24, cmdHelp, kbF1, "A~ide"_cp, 33, false, 0));
  dialog.Insert(new IconButton(110, h - 75, 100, 24, cmdOk, kbEnter, "~Ok"_cp, 54, false, 0));
  dialog.Insert(new IconButton(215, h - 75, 100, 24, cmdCancel, kbEsc, "~Annule"_cp, 12, false, 0));
}

// Centred on the screen: with GetMaxX() at 639, the sides fall at 151 and 487.
SizeDialog::SizeDialog()
    : Window((GetMaxX() - 336) / 2, (GetMaxY() - 150) / 2, (GetMaxX() + 336) / 2,
             (GetMaxY() + 150) / 2, "Personnalisé..."_cp, 11, 12) {
  InsertSizeLines(*this);
  InsertSizeButtons(*this);
}

bool SizeDialog::Valid(uint16_t command) {
  // Other commands pass unchecked, so the player can cancel with a bad size in the fields.
  if (command != cmdOk) return true;
  SizeRecord size;
  GetData(&size);
  if (MazeSizeInRange(size.Width, size.Height)) return true;
  ShowMazeSizeRefused(12);
  return false;
}

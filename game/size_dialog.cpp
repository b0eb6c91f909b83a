/*
 * Builds a centred window with two entry lines and three buttons, and refuses Ok until both
 * numbers lie in range.
 */
#include "game/size_dialog.h"

#include "app/application.h"
#include "controls/word_line.h"
#include "controls/message_box.h"
#include "platform/graphics/cp437.h"
#include "platform/graphics/graph.h"
#include "windows/icon_button.h"
#include "windows/label.h"

// On a screen with GetMaxX() 639 the sides fall at 151 and 487, 336 apart.
SizeDialog::SizeDialog()
    : Window((GetMaxX() - 336) / 2, (GetMaxY() - 150) / 2, (GetMaxX() + 336) / 2,
             (GetMaxY() + 150) / 2, "Personnalisé..."_cp, 11, 12) {
  const int16_t h = Height;
  // Width goes in before height, the order of SizeRecord's fields. Each line exists before its
  // label, which takes the pointer.
  auto* width_line = new WordLine(90, 5, 0);
  Insert(new Label(5, 7, "~Largeur :"_cp, width_line));
  Insert(width_line);
  auto* height_line = new WordLine(90, 45, 0);
  Insert(new Label(5, 47, "~Hauteur :"_cp, height_line));
  Insert(height_line);
  Insert(new IconButton(5, h - 75, 100, 24, cmdHelp, kbF1, "A~ide"_cp, 33, false, 0));
  Insert(new IconButton(110, h - 75, 100, 24, cmdOk, kbEnter, "~Ok"_cp, 54, false, 0));
  Insert(new IconButton(215, h - 75, 100, 24, cmdCancel, kbEsc, "~Annule"_cp, 12, false, 0));
}

bool SizeDialog::Valid(uint16_t command) {
  // Other commands pass unchecked, so the dialog can be cancelled with bad numbers in it.
  if (command != cmdOk) return true;
  SizeRecord size;
  GetData(&size);
  if (size.Width >= 10 && size.Width <= 100 && size.Height >= 8 && size.Height <= 90) return true;
  ExecView(new MessageBox(std::string("\r\r\x03") +
                              "Vous devez entrer une largeur comprise entre 10 et 100 et une "
                              "largeur comprise entre 10 et 90)."_cp,
                          1, 0x0004, 37, 12),
           nullptr);
  return false;
}

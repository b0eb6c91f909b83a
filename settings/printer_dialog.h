#pragma once
// "Définition des paramètres de l'imprimante": the printer type, the port and five
// page numbers, loaded from and stored into ConfigRecord.
#include "controls/combo_box.h"
#include "controls/byte_line.h"
#include "windows/window.h"

class PrinterDialog : public Window {
 public:
  // A help context other than 0 adds the "A~ide" button.
  explicit PrinterDialog(uint16_t help_context);
  void HandleEvent(Event& event) override;

  ComboBox* Type;
  ComboBox* Port;
  // Lines per page, characters per line, left margin, top margin, tab width.
  ByteLine* Numbers[5];
};

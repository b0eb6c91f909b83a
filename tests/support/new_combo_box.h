#pragma once
// Tests: a combo box, or nullptr without items (its construction then fails).
#include <cstdint>

#include "controls/combo_box.h"

inline ComboBox* NewComboBox(int16_t x, int16_t y, int16_t columns, int16_t max_length, StringList* items,
                             bool editable, uint16_t help_context) {
  if (items == nullptr) return nullptr;
  return new ComboBox(x, y, columns, max_length, items, editable, help_context);
}

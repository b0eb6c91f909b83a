/*
 * Holds back drawing, activation and deactivation while Open is false, so the closed list can be
 * changed without touching the screen. Deactivate ends in Hide, which drops the flag and the saved
 * screen.
 */
#include "controls/drop_down_list.h"

DropDownList::DropDownList(int16_t x, int16_t y, int16_t columns, int16_t rows,
                           uint16_t help_context, StringList* items)
    : ListBox(x, y, columns, rows, help_context, items) {
  Notify = false;
  Options &= static_cast<uint16_t>(~(opSelectable | opFocusable));
}

void DropDownList::Hide() {
  Open = false;
  ListBox::Hide();
  delete SaveUnder;  // puts the screen back
  SaveUnder = nullptr;
}

void DropDownList::Draw() {
  if (!Open) return;
  RenewScreenSave(SaveUnder, this, true);
  ListBox::Draw();
}

void DropDownList::Activate() {
  if (Open) ListBox::Activate();
}

void DropDownList::Deactivate() {
  if (!Open) return;
  // Must come before Hide: once Open is false, DrawSelection would no longer erase the frame.
  ListBox::Deactivate();
  Hide();
}

void DropDownList::DrawSelection(uint8_t color) {
  if (Open) ListBox::DrawSelection(color);
}

void DropDownList::DrawItems() {
  if (Open) ListBox::DrawItems();
}

void DropDownList::ClearItems() {
  if (Items != nullptr) {
    Items->FreeAll();
    Items->SetCapacity(0);
  }
  Scroller->SetParams(0, 0, 0, Rows, 1);
  Deactivate();
}

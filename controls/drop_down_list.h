#pragma once
// The list box that a combo box opens below its line. It is never inserted: its
// combo box sets its Owner, routes events to it, moves and destroys it. Closed at
// creation; opened by setting Open, then Draw (which copies the screen beneath,
// one pixel wider on every side) and Activate; closed by Hide (directly or from
// Deactivate), which puts the screen back. It draws, activates and deactivates
// only while open; the selection survives closing. Notify is off, and it is
// neither selectable nor focusable.
#include "controls/list_box.h"
#include "windows/screen_save.h"

class DropDownList : public ListBox {
 public:
  // The ListBox arguments. Not being inserted, the list is made absolute by the
  // MoveBy of whoever holds it (a combo box moves it with itself); its Owner is
  // set by that holder, and receives msgListItemChosen.
  DropDownList(int16_t x, int16_t y, int16_t columns, int16_t rows, uint16_t help_context,
               StringList* items);

  void Hide() override;
  void Draw() override;
  void Activate() override;
  void Deactivate() override;
  void DrawSelection(uint8_t color) override;
  // Only while open: a selection set on the closed list may scroll it.
  void DrawItems() override;
  // Appended after DrawItems: disposes every item, shrinks the string list to
  // capacity 0, resets the scroll bar and deactivates (so closes) the list.
  virtual void ClearItems();

  bool Open = false;
  ScreenSave* SaveUnder = nullptr;  // owned while open
};

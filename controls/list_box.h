#pragma once
// A list of strings, one per line, with a vertical scroll bar on its right and the
// selected line marked by a frame. Its owner hears:
//   msgListItemChosen (21, Info = the list box): Enter, a double click, or ChooseItem;
//   msgListSelectionChanged (22, Info = the list box): the selection moved (only
//   with Notify set and items present).
// The scroll bar's value is the selected index: moving the selection goes through
// it (Scroller->SetValue), and the list follows its msgScrollBarChanged while active.
//
// Sizes: c columns and r rows give Width = CharWidth * c + ScrollBarSize + 7 and
// Height = LineHeight * r + 8.
#include <cstdint>
#include <string>

#include "controls/scroll_bar.h"
#include "controls/string_list.h"
#include "views/group.h"

class ListBox : public Group {
 public:
  // At (x, y) relative to the future owner. Takes ownership of items (may be
  // nullptr; its strings are code page 437 text). The scroll bar is inserted at
  // (Width - ScrollBarSize, 0), as long as the list is high, value 0, range
  // 0 .. count - 1 (0 .. 0 without items), page step rows, arrow step 1.
  // opSelectable, opFocusable, Notify on.
  ListBox(int16_t x, int16_t y, int16_t columns, int16_t rows, uint16_t help_context,
          StringList* items);

  // The group's Done (the scroll bar), then the string list's Done.
  void Done(bool release) override;
  void Draw() override;
  void HandleEvent(Event& event) override;
  void Activate() override;
  void Deactivate() override;

  // Appended, in this order.
  // A copy of the item's string; "" without a string list; run-time error 213
  // for an index outside the items.
  virtual std::string GetText(int16_t index);
  // Sends msgListItemChosen to the owner.
  virtual void ChooseItem();
  // The frame around the selected line, in this colour.
  virtual void DrawSelection(uint8_t color);
  // The visible items on the list colour (nothing without a string list).
  virtual void DrawItems();

  // Items in the string list (0 without one).
  int16_t ItemCount() const;

  ScrollBar* Scroller;  // sub-view, owned through the group
  StringList* Items;    // owned; may be nullptr
  int16_t Columns;      // characters shown per line
  int16_t Rows;         // lines shown
  int16_t Top = 0;      // first visible item
  int16_t Selected = 0;
  bool Notify = true;   // send msgListSelectionChanged
};

#pragma once
// One string picked out of a string list: a one-line field (editable or read-only),
// a small button with a down-pointing triangle, and a drop-down list below the
// field. Tells its owner msgComboChanged (23, Info = the combo box) when an item
// was chosen from the list.
#include <string_view>

#include "controls/drop_down_list.h"
#include "controls/input_line.h"
#include "controls/read_only_line.h"
#include "views/group.h"

constexpr uint16_t cmdDropDown = 100;

class ComboBox : public Group {
 public:
  // At (x, y) relative to the future owner; takes ownership of items. Without
  // items construction fails: std::invalid_argument, and nothing is left over.
  // The group's own extents stay 0 x 0.
  ComboBox(int16_t x, int16_t y, int16_t columns, int16_t max_length, StringList* items, bool editable,
           uint16_t help_context);

  void Done(bool release) override;
  void Hide() override;
  void MoveBy(int16_t dx, int16_t dy) override;
  void HandleEvent(Event& event) override;
  uint16_t DataSize() override;
  void SetData(const void* record) override;
  void GetData(void* record) override;
  void Activate() override;
  void Deactivate() override;

  // Selects the item and shows it in the line; an index beyond the items is ignored.
  void SelectItem(int16_t index);
  int16_t GetIndex() const;
  int16_t Count() const;
  // Appends a copy of the text (code page 437) to the items.
  void AddString(std::string_view text);
  void OpenList();
  void CloseList();

  InputLine* Line;     // sub-view
  DropDownList* List;  // owned; not inserted, its Owner is this combo box
  bool Editable;

 private:
  void ShowInLine(const std::string& text);

  bool closing_click_ = false;  // the last left press closed the open list
};

#pragma once
// The records' dialog: the best time of each size and of each maze of the day,
// one a line in a list, "~Efface" (after a confirmation) and "O~K".
#include <cstdint>

#include "windows/window.h"

class ListBox;

// The "~Efface" button's command, known to this dialog alone.
constexpr uint16_t cmdEraseRecords = 140;

class RecordsDialog : public Window {
 public:
  // Its page, and the confirmation's, is this help context.
  explicit RecordsDialog(uint16_t help_context);
  void HandleEvent(Event& event) override;

  ListBox* List = nullptr;  // a sub-view
};

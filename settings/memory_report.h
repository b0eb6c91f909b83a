#pragma once
// "Ressources mémoires utilisées": for each kind of memory the off-screen copies can
// use, what is used of the total with a bar, or a grey line when it is absent.
#include <cstdint>

#include "windows/window.h"

class MemoryReport : public Window {
 public:
  // A help context other than 0 adds the "~Aide" button.
  explicit MemoryReport(uint16_t help_context);
};

#pragma once
// "Ressources mémoires utilisées": for each kind of memory the off-screen copies can
// use, what is used of the total with a bar, or a grey line when it is absent.
#include <cstdint>
#include <string>

#include "windows/window.h"

class MemoryReport : public Window {
 public:
  // A help context other than 0 adds the "~Aide" button.
  explicit MemoryReport(uint16_t help_context);
};

// The text that names the disk of the virtual memory: the temporary directory in
// full, shortened at its start when the line would pass columns characters.
std::string VirtualMemoryLine(const std::string& directory, uint64_t used_mb, uint64_t total_mb,
                              size_t columns);

#pragma once
// Where the program edits a line of text now: a display without a keyboard of
// its own (a phone's page) brings one up when that place is tapped. The line
// that gets the focus says so and takes it back when it loses it.
#include <cstdint>

struct TextEntry {
  int x, y, w, h;  // screen pixels; w == 0: no line is being edited
  bool digits;     // the line takes digits only
  bool operator==(const TextEntry&) const = default;
};

// The edited line of owner (any pointer naming it) at that place.
void SetTextEntry(const void* owner, const TextEntry& place);
// No line edited any more, unless another owner's has taken the place since.
void ClearTextEntry(const void* owner);
// The line being edited now (w == 0: none).
const TextEntry& CurrentTextEntry();

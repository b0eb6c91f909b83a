#pragma once
// The face of an arrow button, as scroll bars and spin boxes draw it.
#include <cstdint>

// A size x size relief from (x, y) of the current viewport in ScrollArrowColor,
// raised or sunken, with the character centred on it and embossed: raised, a
// colour 0 shadow one pixel up and left, then the glyph in colour 15; sunken,
// the two colours exchanged. The pointer is hidden meanwhile.
void DrawEmbossedArrow(int x, int y, int size, uint8_t character, bool raised);

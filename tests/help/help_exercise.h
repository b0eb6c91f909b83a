#pragma once
// Everything the viewer asks of a help file, run over arbitrary bytes: opening,
// every context of the index and a few outside it, every line and every
// cross-reference place, closing. Answers what went wrong, or "" when nothing did.
#include <cstddef>
#include <cstdint>
#include <string>

std::string ExerciseHelpFile(const uint8_t* data, size_t size, uint16_t width);

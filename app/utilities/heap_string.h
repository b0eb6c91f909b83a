#pragma once
// Heap strings: a length byte and at most 255 characters in a block of exactly
// length + 1 bytes on the heap; the empty string is nullptr.
#include <cstdint>
#include <string>
#include <string_view>

using HeapString = uint8_t*;

HeapString NewStr(std::string_view text);  // text longer than 255 is cut
void DisposeStr(HeapString& text);         // frees and sets nullptr
// The characters of a heap string ("" for nullptr).
std::string_view StrView(const uint8_t* text);

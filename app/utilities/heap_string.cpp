// Length-prefixed heap strings in blocks of exactly length + 1 bytes.
#include "app/utilities/heap_string.h"

#include <algorithm>
#include <cstring>

#include "platform/pc/heap.h"

namespace {
constexpr size_t kMaxLength = 255;
}

HeapString NewStr(std::string_view text) {
  // No block is made for empty text; DisposeStr and StrView both accept the nullptr.
  if (text.empty()) return nullptr;
  const size_t length = std::min(text.size(), kMaxLength);
  HeapString block = static_cast<HeapString>(GetMem(static_cast<uint32_t>(length + 1)));
  block[0] = static_cast<uint8_t>(length);
  std::memcpy(block + 1, text.data(), length);
  return block;
}

void DisposeStr(HeapString& text) {
  if (text == nullptr) return;
  // The size is rebuilt from the length byte, which must therefore stay as NewStr set it: "abc"
  // took 4 bytes and 3 + 1 are freed.
  FreeMem(text, static_cast<uint32_t>(text[0]) + 1);
  text = nullptr;
}

std::string_view StrView(const uint8_t* text) {
  if (text == nullptr) return {};
  return std::string_view(reinterpret_cast<const char*>(text + 1), text[0]);
}

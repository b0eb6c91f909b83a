/*
 * Keeps heap strings in one array that is reallocated when it must grow or shrink. Insertion goes
 * through AtInsert, which asks SetCapacity for room and then shifts the later items. The array is
 * counted to the heap at 4 bytes a slot, though its real slots have the host's pointer size.
 */
#include "controls/string_list.h"

#include <algorithm>
#include <cstring>

#include "platform/pc/heap.h"
#include "platform/pc/runtime.h"

namespace {

constexpr int16_t kIndexError = -1;
constexpr int16_t kGrowError = -2;

// The heap counts 4 bytes a slot, a far pointer's size; the host's pointers are wider.
constexpr uint32_t kCountedSlotBytes = 4;

uint32_t CountedBytes(int32_t slots) { return static_cast<uint32_t>(slots) * kCountedSlotBytes; }

}  // namespace

StringList::StringList(int16_t capacity, int16_t delta) {
  SetCapacity(capacity);
  Delta = delta;
}

void StringList::Done() {
  // Must come first: SetCapacity never goes below Count, so the array is released only once the
  // list is empty. FreeItem overrides still apply here, before the delete.
  FreeAll();
  SetCapacity(0);
  delete this;
}

void StringList::FreeItem(HeapString item) { DisposeStr(item); }

int16_t StringList::IndexOf(HeapString item) {
  for (int16_t index = 0; index < Count; ++index)
    if (Items[index] == item) return index;
  return -1;
}

void StringList::Insert(HeapString item) { AtInsert(Count, item); }

HeapString StringList::At(int16_t index) const {
  if (index < 0 || index >= Count) Error(kIndexError);
  return Items[index];
}

void StringList::AtInsert(int16_t index, HeapString item) {
  if (index < 0 || index > Count) Error(kIndexError);
  if (Count == Capacity) {
    const int32_t wanted = std::min<int32_t>(int32_t{Count} + Delta, kMaxStringListCapacity);
    // A zero or negative Delta asks for no more than Count, which SetCapacity raises back to
    // Count, so the list stays full and the error below follows.
    SetCapacity(static_cast<int16_t>(std::max<int32_t>(wanted, INT16_MIN)));
    if (Count == Capacity) Error(kGrowError);
  }
  // The two ranges overlap, so memmove is needed; inserting at Count moves nothing.
  std::memmove(Items + index + 1, Items + index, sizeof(HeapString) * static_cast<size_t>(Count - index));
  ++Count;
  Items[index] = item;
}

void StringList::FreeAll() {
  for (int16_t index = 0; index < Count; ++index) FreeItem(Items[index]);
  Count = 0;
}

void StringList::SetCapacity(int16_t n) {
  n = std::max(n, Count);
  n = std::min(n, kMaxStringListCapacity);
  if (n == Capacity) return;
  HeapString* items = nullptr;
  if (n > 0) {
    items = static_cast<HeapString*>(GetMemCounted(static_cast<uint32_t>(n) * sizeof(HeapString), CountedBytes(n)));
    if (Count > 0) std::memcpy(items, Items, sizeof(HeapString) * static_cast<size_t>(Count));
  }
  // The size given back must equal the one counted at allocation, so this has to run before
  // Capacity changes.
  FreeMem(Items, CountedBytes(Capacity));
  Items = items;
  Capacity = n;
}

void StringList::Error(int16_t code) const { RunError(212 - code); }

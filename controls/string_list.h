#pragma once
// The growable, unsorted array of heap strings behind list boxes and combo boxes.
// It owns its strings. Created with new; ended with Done(), never with delete.
//
//   auto* list = new StringList(6, 1);   // capacity 6, grows by 1
//   list->Insert(NewStr("Epson"_cp));   // the list now owns the string
//   ...
//   list->Done();                        // disposes every string and the array
//
// Index errors stop the program: run-time error 213 (index out of range) and
// 214 (cannot grow: 16380 slots, or delta 0 when full), through the exit procedure.
#include <cstdint>

#include "app/utilities/heap_string.h"

// The most slots: 16380 four-byte pointers stay within one 64 KiB block.
constexpr int16_t kMaxStringListCapacity = 16380;

class StringList {
 public:
  // Items nil, count 0, then SetCapacity(capacity); delta stored.
  StringList(int16_t capacity, int16_t delta);
  StringList(const StringList&) = delete;
  StringList& operator=(const StringList&) = delete;

  // Virtual operations, in this order.
  // FreeAll, SetCapacity(0), then the object itself is deleted.
  virtual void Done();
  // Disposes one heap string.
  virtual void FreeItem(HeapString item);
  // The first index holding this very pointer (not a text comparison), or -1.
  virtual int16_t IndexOf(HeapString item);
  // Appends: AtInsert(Count, item).
  virtual void Insert(HeapString item);

  // The item at 0 <= index < Count; run-time error 213 otherwise.
  HeapString At(int16_t index) const;
  // Puts the item at 0 <= index <= Count (213 otherwise), moving the later ones
  // up; grows by Delta when full (214 when it cannot grow).
  void AtInsert(int16_t index, HeapString item);
  // FreeItem for every item from index 0 on, then Count := 0; the capacity stays.
  void FreeAll();
  // n := max(n, Count), then min(n, 16380); reallocates the array when n differs.
  void SetCapacity(int16_t n);
  // Stops the program with run-time error 212 - code (-1 gives 213, -2 gives 214).
  [[noreturn]] void Error(int16_t code) const;

  HeapString* Items = nullptr;  // owned heap array of Capacity slots; nil when 0
  int16_t Count = 0;
  int16_t Capacity = 0;
  int16_t Delta = 0;

 protected:
  virtual ~StringList() = default;
};

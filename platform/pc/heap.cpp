#include "platform/pc/heap.h"

#include <cstdlib>

#include "platform/pc/runtime.h"

namespace {

uint32_t heap_size = kDefaultHeapSize;
uint32_t heap_used = 0;

}  // namespace

// The free memory counts as one block: blocks come from the host's allocator,
// so there is no fragmentation to account for.
uint32_t MaxAvail() { return heap_used < heap_size ? heap_size - heap_used : 0; }

uint32_t MemAvail() { return MaxAvail(); }

uint32_t HeapUsed() { return heap_used; }

void SetHeapSize(uint32_t bytes) { heap_size = bytes; }

void* GetMem(uint32_t size) { return GetMemCounted(size, size); }

void* TryGetMem(uint32_t size) noexcept {
  if (size > MaxAvail()) return nullptr;
  void* block = std::malloc(size > 0 ? size : 1);
  if (block != nullptr) heap_used += size;
  return block;
}

void* GetMemCounted(uint32_t size, uint32_t counted) {
  if (counted > MaxAvail()) RunError(203);
  void* block = std::malloc(size > 0 ? size : 1);
  if (block == nullptr) RunError(203);
  heap_used += counted;
  return block;
}

void FreeMem(void* block, uint32_t size) {
  if (block == nullptr) return;
  heap_used = size <= heap_used ? heap_used - size : 0;
  std::free(block);
}

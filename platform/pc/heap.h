#pragma once
// The DOS-like heap stand-in: the system's own blocks (heap strings, buffers,
// storage blocks, icon records) are counted against a configurable size.
#include <cstdint>

constexpr uint32_t kDefaultHeapSize = 480 * 1024;

// A block of size bytes; run-time error 203 when it does not fit.
void* GetMem(uint32_t size);
// A block of size bytes, or nullptr when it does not fit (or the host has none
// left): for the paths that must not end the program, such as destructors.
void* TryGetMem(uint32_t size) noexcept;
// A block of size bytes that counts as `counted` bytes: for records whose pointers
// are wider on the host than the 4 bytes the system counts for them. Released with
// FreeMem(block, counted).
void* GetMemCounted(uint32_t size, uint32_t counted);
// Releases a block of size bytes from GetMem; nullptr does nothing.
void FreeMem(void* block, uint32_t size);
uint32_t MaxAvail();  // largest free block
uint32_t MemAvail();  // all free memory
uint32_t HeapUsed();
// Tests: the heap's total size (blocks in use stay counted).
void SetHeapSize(uint32_t bytes);

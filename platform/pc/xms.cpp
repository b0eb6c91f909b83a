/*
 * Simulates extended memory with ordinary heap buffers, one zero-filled vector per handle. All
 * calls share one driver state, which ConfigureXms replaces whole, so handles given out earlier
 * become invalid. Allocate, reallocate and free keep the free count in step with the blocks'
 * sizes, and a move resolves both ends to host pointers before it copies. Failures come back as 0,
 * not as exceptions.
 */
#include "platform/pc/xms.h"

#include <cstring>
#include <new>
#include <vector>

#include "platform/pc/cmos.h"

namespace {

constexpr int kHandleLimit = 64;  // handle 0 stands for conventional memory

struct Block {
  bool allocated = false;
  std::vector<uint8_t> bytes;
  uint16_t kb = 0;
};

struct Driver {
  XmsConfig config;
  // Free KB plus the KB of the allocated blocks equals config.total_kb.
  uint16_t free_kb = XmsConfig{}.total_kb;
  std::vector<Block> blocks = std::vector<Block>(kHandleLimit);
};

Driver driver;

Block* Find(uint16_t handle) {
  if (handle == 0 || handle >= kHandleLimit || !driver.blocks[handle].allocated) return nullptr;
  return &driver.blocks[handle];
}

// Where a move reads or writes length bytes, or nullptr when out of bounds.
uint8_t* Locate(uint16_t handle, uint64_t offset, uint32_t length) {
  if (handle == 0) return reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(offset));
  Block* block = Find(handle);
  // Testing the offset first keeps the subtraction from wrapping. In a 1 KB block, offset 1000
  // with length 24 fits (1024 - 1000 = 24), while length 26 does not.
  if (block == nullptr || offset > block->bytes.size() || block->bytes.size() - offset < length) return nullptr;
  return block->bytes.data() + offset;
}

uint16_t LargestFreeBlock() {
  // With a limit of 1000, 4096 KB free yields 1000 and 600 KB free yields 600.
  const uint16_t limit = driver.config.largest_block_kb;
  return limit != 0 && limit < driver.free_kb ? limit : driver.free_kb;
}

}  // namespace

void ConfigureXms(const XmsConfig& config) {
  driver = Driver{};
  driver.config = config;
  driver.free_kb = config.total_kb;
  // The extended memory the machine has, as its set-up recorded it.
  CmosWrite(0x17, config.total_kb & 0xFF);
  // Low byte first, then high: 4096 KB is 0x1000, stored as 0x00 and 0x10.
  CmosWrite(0x18, config.total_kb >> 8);
  CmosWrite(0x30, config.total_kb & 0xFF);
  CmosWrite(0x31, config.total_kb >> 8);
}

uint8_t XmsInstallCheck() { return driver.config.present ? 0x80 : 0x00; }

uint16_t XmsQueryFree(uint16_t& total_free_kb) {
  if (!driver.config.present) {
    total_free_kb = 0;
    return 0;
  }
  total_free_kb = driver.free_kb;
  return LargestFreeBlock();
}

uint16_t XmsAllocate(uint16_t kb, uint16_t& handle) {
  if (!driver.config.present || kb > LargestFreeBlock()) return 0;
  for (uint16_t h = 1; h < kHandleLimit; ++h) {
    Block& block = driver.blocks[h];
    if (block.allocated) continue;
    try {
      // The buffer comes before the bookkeeping, so a failed allocation leaves the slot free and
      // the count unchanged.
      block.bytes.assign(size_t{kb} * 1024, 0);
    } catch (const std::bad_alloc&) {
      return 0;
    }
    block.allocated = true;
    block.kb = kb;
    driver.free_kb = static_cast<uint16_t>(driver.free_kb - kb);
    handle = h;
    return 1;
  }
  return 0;
}

uint16_t XmsFree(uint16_t handle) {
  Block* block = driver.config.present ? Find(handle) : nullptr;
  if (block == nullptr) return 0;
  driver.free_kb = static_cast<uint16_t>(driver.free_kb + block->kb);
  *block = Block{};
  return 1;
}

uint16_t XmsReallocate(uint16_t handle, uint16_t kb) {
  Block* block = driver.config.present ? Find(handle) : nullptr;
  if (block == nullptr) return 0;
  // Only growth needs free memory, and only for the difference.
  if (kb > block->kb && kb - block->kb > driver.free_kb) return 0;
  try {
    block->bytes.resize(size_t{kb} * 1024, 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  driver.free_kb = static_cast<uint16_t>(driver.free_kb + block->kb - kb);
  block->kb = kb;
  return 1;
}

uint16_t XmsMove(const XmsMoveDescriptor& move) {
  if (!driver.config.present || (move.length & 1) != 0) return 0;
  uint8_t* source = Locate(move.source_handle, move.source_offset, move.length);
  uint8_t* dest = Locate(move.dest_handle, move.dest_offset, move.length);
  if (source == nullptr || dest == nullptr) return 0;
  // Both ends may overlap within one block, which memmove allows.
  if (move.length > 0) std::memmove(dest, source, move.length);
  return 1;
}

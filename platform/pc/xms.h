#pragma once
// Simulated extended memory driver (multiplex interrupt 2Fh and its entry point).
#include <cstdint>

struct XmsConfig {
  bool present = true;
  uint16_t total_kb = 4096;
  // A fragmented driver: no free block is larger than this (0 = the free memory
  // is one block).
  uint16_t largest_block_kb = 0;
};
// Installs (or removes) the driver afresh and records its size in the CMOS.
void ConfigureXms(const XmsConfig& config);

// Interrupt 2Fh function 4300h: 0x80 when a driver is installed.
uint8_t XmsInstallCheck();
// Function 08h: AX = largest free block in KB, DX = total free KB.
uint16_t XmsQueryFree(uint16_t& total_free_kb);
// Function 09h: AX = 1 on success.
uint16_t XmsAllocate(uint16_t kb, uint16_t& handle);
uint16_t XmsFree(uint16_t handle);                    // 0Ah
uint16_t XmsReallocate(uint16_t handle, uint16_t kb); // 0Fh

// Function 0Bh descriptor. Handle 0 means conventional memory: the offset is then
// the address of the bytes.
struct XmsMoveDescriptor {
  uint32_t length;  // must be even
  uint16_t source_handle;
  uint64_t source_offset;
  uint16_t dest_handle;
  uint64_t dest_offset;
};
uint16_t XmsMove(const XmsMoveDescriptor& move);  // AX = 1 on success

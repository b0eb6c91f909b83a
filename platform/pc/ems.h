#pragma once
// Simulated expanded memory driver (interrupt 67h, version 4.0 by default).
// Functions return the EMS status in AH: 0 on success.
#include <cstdint>

constexpr uint32_t kEmsPageSize = 16384;

struct EmsConfig {
  bool present = true;
  uint16_t total_pages = 256;  // 4 MB
  uint8_t version = 0x40;      // BCD, 0x40 = 4.0
};
// Installs (or removes) the driver afresh: every handle is gone.
void ConfigureEms(const EmsConfig& config);

// "EMMXXXX0" at offset 10 of the interrupt 67h handler's segment.
bool EmsDriverNamePresent();
uint8_t EmsGetPageFrame(uint16_t& segment);                    // 41h
uint8_t EmsGetPageCounts(uint16_t& free_pages, uint16_t& total_pages);  // 42h
uint8_t EmsAllocate(uint16_t pages, int16_t& handle);          // 43h
uint8_t EmsMapPage(int16_t handle, uint16_t logical_page, uint8_t physical_page);  // 44h
uint8_t EmsDeallocate(int16_t handle);                         // 45h
uint8_t EmsGetVersion(uint8_t& version);                       // 46h
uint8_t EmsReallocate(int16_t handle, uint16_t pages);         // 51h (4.0 only)
// The page frame: four physical pages of 16384 bytes.
uint8_t* EmsPageFrame();
// Tests: how many mappings were made since ConfigureEms.
uint32_t EmsMapCount();

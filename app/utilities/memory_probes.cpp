// Probes of conventional memory, the EMS driver and the XMS driver with the CMOS.
#include "app/utilities/memory_probes.h"

#include "platform/pc/cmos.h"
#include "platform/pc/dos.h"
#include "platform/pc/ems.h"
#include "platform/pc/xms.h"

namespace {
constexpr uint8_t kXmsInstalled = 0x80;
constexpr uint8_t kCmosExtendedLow = 0x17;
constexpr uint8_t kCmosExtendedHigh = 0x18;
}  // namespace

uint16_t ConventionalMemoryKB() { return BiosMemorySizeKB(); }

bool EmsInfo(uint16_t& free_pages, uint16_t& total_pages) {
  if (!EmsDriverNamePresent()) return false;
  uint16_t free_count = 0, total_count = 0;
  if (EmsGetPageCounts(free_count, total_count) == 0) {
    free_pages = free_count;
    total_pages = total_count;
  }
  return true;
}

bool XmsInfo(uint16_t& free_kb, uint16_t& cmos_kb) {
  if (XmsInstallCheck() != kXmsInstalled) return false;
  uint16_t total_free = 0;
  XmsQueryFree(total_free);  // the total, not the largest block
  free_kb = total_free;
  cmos_kb = static_cast<uint16_t>(CmosRead(kCmosExtendedLow) | (CmosRead(kCmosExtendedHigh) << 8));
  return true;
}

/*
 * Simulates an expanded memory driver by copying 16 KB pages between per-handle storage and a
 * fixed four-page frame. A caller allocates a handle, maps its logical pages into the frame, and
 * reads or writes them through EmsPageFrame. All calls share one driver state, which records what
 * each physical page shows, so that its bytes can be saved before something else takes its place.
 * ConfigureEms discards that state and starts again.
 */
#include "platform/pc/ems.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr uint8_t kOk = 0x00;
constexpr uint8_t kInternalError = 0x80;
constexpr uint8_t kInvalidHandle = 0x83;
constexpr uint8_t kUnknownFunction = 0x84;
constexpr uint8_t kNoHandles = 0x85;
constexpr uint8_t kNotEnoughTotalPages = 0x87;
constexpr uint8_t kNotEnoughFreePages = 0x88;
constexpr uint8_t kZeroPages = 0x89;
constexpr uint8_t kLogicalPageOutOfRange = 0x8A;
constexpr uint8_t kPhysicalPageOutOfRange = 0x8B;

constexpr uint16_t kFrameSegment = 0xD000;
constexpr int kPhysicalPages = 4;
constexpr int kHandleLimit = 255;       // handle 0 belongs to the system
constexpr uint16_t kUnmapPage = 0xFFFF;  // version 4.0: unmaps the physical page

using Page = std::unique_ptr<uint8_t[]>;

struct Handle {
  bool allocated = false;
  std::vector<Page> pages;  // a page gets its memory when first mapped
};

struct Mapping {
  int handle = -1;
  int page = -1;
};

// The frame is ordinary memory; mapping writes the physical page back into the
// logical page it showed and copies the new logical page in, so the program
// sees the same bytes as through a real mapping.
struct Driver {
  EmsConfig config;
  // Free pages plus the pages of all allocated handles equal config.total_pages; allocating,
  // reallocating and deallocating each keep this balance.
  uint16_t free_pages = 0;
  std::vector<Handle> handles = std::vector<Handle>(kHandleLimit);
  Mapping mapped[kPhysicalPages];
  uint32_t map_count = 0;
};

Driver driver = [] {
  Driver d;
  d.free_pages = d.config.total_pages;
  return d;
}();
alignas(16) uint8_t frame[kPhysicalPages * kEmsPageSize];

Handle* Find(int16_t handle) {
  // Handle 0 is refused here and EmsAllocate starts at 1, so valid handles run from 1 to 254.
  if (handle <= 0 || handle >= kHandleLimit || !driver.handles[handle].allocated) return nullptr;
  return &driver.handles[handle];
}

uint8_t* FramePage(int physical) { return frame + physical * kEmsPageSize; }

// Puts what the physical page shows back into its logical page.
void SaveBack(int physical) {
  Mapping& m = driver.mapped[physical];
  if (m.handle >= 0) {
    // The index is valid because DropMappings runs before a handle's page list shrinks or goes
    // away.
    Page& page = driver.handles[m.handle].pages[m.page];
    if (page) std::memcpy(page.get(), FramePage(physical), kEmsPageSize);
  }
  m = Mapping{};
}

// Forgets mappings of the handle's pages from first_page on, without saving them.
void DropMappings(int handle, int first_page) {
  for (Mapping& m : driver.mapped) {
    if (m.handle == handle && m.page >= first_page) m = Mapping{};
  }
}

}  // namespace

void ConfigureEms(const EmsConfig& config) {
  driver = Driver{};
  driver.config = config;
  driver.free_pages = config.total_pages;
  std::memset(frame, 0, sizeof frame);
}

bool EmsDriverNamePresent() { return driver.config.present; }

uint8_t EmsGetPageFrame(uint16_t& segment) {
  if (!driver.config.present) return kInternalError;
  segment = kFrameSegment;
  return kOk;
}

uint8_t EmsGetPageCounts(uint16_t& free_pages, uint16_t& total_pages) {
  if (!driver.config.present) return kInternalError;
  free_pages = driver.free_pages;
  total_pages = driver.config.total_pages;
  return kOk;
}

uint8_t EmsAllocate(uint16_t pages, int16_t& handle) {
  if (!driver.config.present) return kInternalError;
  if (pages == 0) return kZeroPages;
  // With 256 pages in total, asking for 300 gives 0x87, which no deallocation can cure; with 200
  // taken, asking for 100 gives 0x88, as only 56 are free.
  if (pages > driver.config.total_pages) return kNotEnoughTotalPages;
  if (pages > driver.free_pages) return kNotEnoughFreePages;
  for (int h = 1; h < kHandleLimit; ++h) {
    Handle& entry = driver.handles[h];
    if (entry.allocated) continue;
    try {
      // This adds only null page pointers. The slot is marked allocated afterwards, so a failure
      // here leaves it free and the page count unchanged.
      entry.pages.resize(pages);
    } catch (const std::bad_alloc&) {
      return kInternalError;
    }
    entry.allocated = true;
    driver.free_pages = static_cast<uint16_t>(driver.free_pages - pages);
    handle = static_cast<int16_t>(h);
    return kOk;
  }
  return kNoHandles;
}

uint8_t EmsMapPage(int16_t handle, uint16_t logical_page, uint8_t physical_page) {
  if (!driver.config.present) return kInternalError;
  Handle* entry = Find(handle);
  if (entry == nullptr) return kInvalidHandle;
  if (physical_page >= kPhysicalPages) return kPhysicalPageOutOfRange;
  // 0xFFFF can't be a real page, since a handle has at most 65535 pages, numbered up to 0xFFFE.
  // Before version 4.0 it therefore fails the range check below.
  if (logical_page == kUnmapPage && driver.config.version >= 0x40) {
    SaveBack(physical_page);
    return kOk;
  }
  if (logical_page >= entry->pages.size()) return kLogicalPageOutOfRange;
  Page& page = entry->pages[logical_page];
  if (!page) {
    // The trailing parentheses zero the page, so a first mapping shows zeros rather than old heap
    // contents.
    page.reset(new (std::nothrow) uint8_t[kEmsPageSize]());
    if (!page) return kInternalError;
  }
  // The old contents must be saved before the copy below overwrites them. This also keeps the
  // bytes when the same page is mapped again into the same place.
  SaveBack(physical_page);
  // The same logical page shown in another physical page too stays one page.
  for (int other = 0; other < kPhysicalPages; ++other) {
    const Mapping& m = driver.mapped[other];
    // Saving the other view first lets the copy below pick up what was written through it.
    if (m.handle == handle && m.page == logical_page) SaveBack(other);
  }
  std::memcpy(FramePage(physical_page), page.get(), kEmsPageSize);
  driver.mapped[physical_page] = {handle, logical_page};
  ++driver.map_count;
  return kOk;
}

uint8_t EmsDeallocate(int16_t handle) {
  if (!driver.config.present) return kInternalError;
  Handle* entry = Find(handle);
  if (entry == nullptr) return kInvalidHandle;
  // Mappings go before the pages do; a stale one would make a later SaveBack index an empty list.
  DropMappings(handle, 0);
  driver.free_pages = static_cast<uint16_t>(driver.free_pages + entry->pages.size());
  *entry = Handle{};
  return kOk;
}

uint8_t EmsGetVersion(uint8_t& version) {
  if (!driver.config.present) return kInternalError;
  version = driver.config.version;
  return kOk;
}

uint8_t EmsReallocate(int16_t handle, uint16_t pages) {
  if (!driver.config.present) return kInternalError;
  if (driver.config.version < 0x40) return kUnknownFunction;
  Handle* entry = Find(handle);
  if (entry == nullptr) return kInvalidHandle;
  const size_t have = entry->pages.size();
  if (pages > driver.config.total_pages) return kNotEnoughTotalPages;
  // The first test guards the unsigned subtraction, which would wrap when the handle shrinks.
  if (pages > have && pages - have > driver.free_pages) return kNotEnoughFreePages;
  // Shrinking from 200 pages to 100 forgets mappings of pages 100 to 199; those below stay mapped.
  if (pages < have) DropMappings(handle, pages);
  try {
    entry->pages.resize(pages);
  } catch (const std::bad_alloc&) {
    return kInternalError;
  }
  // Adding before subtracting keeps the result from going below zero: 56 free and a handle growing
  // from 200 to 210 gives 56 + 200 - 210 = 46.
  driver.free_pages = static_cast<uint16_t>(driver.free_pages + have - pages);
  return kOk;
}

// The address never changes. Bytes written through it reach a logical page only when SaveBack runs
// for that physical page.
uint8_t* EmsPageFrame() { return frame; }

uint32_t EmsMapCount() { return driver.map_count; }

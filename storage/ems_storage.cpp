/*
 * Keeps a stream of bytes in expanded memory, reached through one physical page of the EMS page
 * frame. The constructor checks the setting and the driver, then allocates pages; Read and Write
 * pass through ForEachPiece, which maps each logical page by MapPage before copying. The last
 * mapping is remembered for all EmsStorage objects together, so code that frees or reallocates a
 * handle must forget it. A failure is recorded with Error, and while Status is not errNone reads
 * give zeros and writes do nothing.
 */
#include "storage/ems_storage.h"

#include <algorithm>
#include <cstring>

#include "platform/pc/ems.h"
#include "settings/record/settings_record.h"

namespace {

// Read from the driver at each creation.
uint16_t PageFrameSegment = 0;
// The major version is in the high digit: 0x40 is 4.0, the first with reallocation.
uint8_t EmsVersion = 0;

// The (handle, logical page) last mapped into physical page 0, and the driver's
// mapping count just after: a different count means someone else mapped, or the
// driver was installed afresh, so the pair is stale.
int16_t MappedHandle = -1;
int32_t MappedPage = -1;
uint32_t MappedCount = 0;

void ForgetMapping() {
  MappedHandle = -1;
  MappedPage = -1;
}

// Skips the driver call when the wanted page is still mapped. A failed call forgets the pair, so
// the next access maps again.
uint8_t MapPage(int16_t handle, int32_t page) {
  if (handle == MappedHandle && page == MappedPage && EmsMapCount() == MappedCount) return 0;
  // The driver takes a 16-bit page number; without this test the cast would map page 0x10000 as
  // page 0.
  if (page > 0xFFFF) return emsPageOutOfRange;
  const uint8_t status = EmsMapPage(handle, static_cast<uint16_t>(page), 0);
  if (status != 0) {
    ForgetMapping();
    return status;
  }
  MappedHandle = handle;
  MappedPage = page;
  MappedCount = EmsMapCount();
  return 0;
}

// Rounds up to whole pages: one byte more than a page needs two, and 0 bytes need none.
int64_t PagesFor(int64_t bytes) { return bytes <= 0 ? 0 : (bytes + kEmsPageSize - 1) / kEmsPageSize; }

// Walks count bytes from position on in pieces that stay within one page, mapping
// each page first and handing the piece to copy(frame bytes, bytes done, piece);
// returns the status of a failed mapping, or 0.
template <typename Copy>
uint8_t ForEachPiece(int16_t handle, int32_t& position, uint16_t count, Copy copy) {
  // With 16 KB pages, 1000 bytes from position 16000 go as 384 bytes in page 0 and 616 in page 1.
  // position moves after each piece, so a failed mapping leaves it behind the last piece copied.
  uint32_t done = 0;
  while (done < count) {
    const int32_t page = position / static_cast<int32_t>(kEmsPageSize);
    const uint32_t offset = static_cast<uint32_t>(position) % kEmsPageSize;
    const uint32_t piece = std::min(kEmsPageSize - offset, count - done);
    const uint8_t status = MapPage(handle, page);
    if (status != 0) return status;
    copy(EmsPageFrame() + offset, done, piece);
    done += piece;
    position += static_cast<int32_t>(piece);
  }
  return 0;
}

}  // namespace

EmsStorage::EmsStorage(int32_t least_size, int32_t greatest_size) {
  if (StorageUse.UseEms != 1) {
    Error(errInit, 0);
    return;
  }
  if (!EmsDriverNamePresent()) {
    Error(errInit, -1);
    return;
  }
  uint8_t status = EmsGetPageFrame(PageFrameSegment);
  if (status == 0) status = EmsGetVersion(EmsVersion);
  if (status != 0) {
    Error(errInit, status);
    return;
  }
  int64_t pages = PagesFor(least_size);
  if (EmsVersion < 0x40) {
    // Without reallocation take what may be needed later, as far as it is free.
    uint16_t free_pages = 0;
    uint16_t total_pages = 0;
    status = EmsGetPageCounts(free_pages, total_pages);
    if (status != 0) {
      Error(errInit, status);
      return;
    }
    // With 1 page required, 10 wanted at most and 6 free, this asks for 6. It never goes below the
    // required count, even when fewer are free, and then leaves the refusal to EmsAllocate.
    pages = std::max<int64_t>(pages, std::min<int64_t>(free_pages, PagesFor(greatest_size)));
  }
  int16_t handle = -1;
  status = pages > 0xFFFF ? emsTooManyPages : EmsAllocate(static_cast<uint16_t>(pages), handle);
  if (status != 0) {
    Error(errInit, status);
    return;
  }
  Handle = handle;
  Pages = static_cast<uint16_t>(pages);
}

EmsStorage::~EmsStorage() { Release(); }

void EmsStorage::Release() {
  if (Handle == -1) return;
  EmsDeallocate(Handle);
  // The driver may give the same handle number to a later allocation, which must not match the old
  // mapping.
  if (MappedHandle == Handle) ForgetMapping();
  Handle = -1;
  Pages = 0;
}

void EmsStorage::Done(bool release) {
  Release();
  Storage::Done(release);
}

int32_t EmsStorage::GetPos() { return Status == errNone ? Position : -1; }

int32_t EmsStorage::GetSize() { return Status == errNone ? Size : -1; }

void EmsStorage::Read(void* buffer, uint16_t count) {
  if (Status == errNone) {
    // The sum is made in 64 bits so that it cannot overflow near the top of int32_t. A read past
    // the end fails as a whole, without a partial copy.
    if (int64_t{Position} + count > Size) {
      Error(errRead, 0);
    } else {
      auto* bytes = static_cast<uint8_t*>(buffer);
      const uint8_t status = ForEachPiece(Handle, Position, count,
                                          [bytes](uint8_t* frame, uint32_t done, uint32_t piece) {
                                            std::memcpy(bytes + done, frame, piece);
                                          });
      if (status != 0) Error(errAccess, status);
    }
  }
  // Covers errors from before the call as well as new ones, and wipes any pieces already copied.
  if (Status != errNone) ZeroFill(buffer, count);
}

void EmsStorage::Write(const void* buffer, uint16_t count) {
  if (Status != errNone) return;
  const int64_t needed = PagesFor(int64_t{Position} + count);
  // Room is secured before any byte is copied. Below version 4.0 the status stays
  // emsNoReallocation, so a write beyond the pages taken at creation fails.
  if (needed > Pages) {
    uint8_t status = emsNoReallocation;
    if (EmsVersion >= 0x40)
      status =
          needed > 0xFFFF ? emsTooManyPages : EmsReallocate(Handle, static_cast<uint16_t>(needed));
    if (status != 0) {
      Error(errWrite, status);
      return;
    }
    Pages = static_cast<uint16_t>(needed);
    if (MappedHandle == Handle) ForgetMapping();
  }
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  const uint8_t status =
      ForEachPiece(Handle, Position, count, [bytes](uint8_t* frame, uint32_t done, uint32_t piece) {
        std::memcpy(frame, bytes + done, piece);
      });
  if (status != 0) {
    Error(errWrite, status);
    return;
  }
  // Overwriting inside the existing data leaves Size as it was.
  Size = std::max(Size, Position);
}

// A negative position becomes 0. One beyond Size is accepted: a read of any bytes there fails,
// while a write adds the pages it needs.
void EmsStorage::Seek(int32_t position) { Position = std::max(position, 0); }

void EmsStorage::Truncate() {
  if (Status != errNone) return;
  // Older drivers keep all their pages, and only Size changes.
  if (EmsVersion >= 0x40) {
    const int64_t pages = PagesFor(Position);
    const uint8_t status =
        pages > 0xFFFF ? emsTooManyPages : EmsReallocate(Handle, static_cast<uint16_t>(pages));
    if (status != 0) {
      Error(errAccess, status);
      return;
    }
    Pages = static_cast<uint16_t>(pages);
    if (MappedHandle == Handle) ForgetMapping();
  }
  Size = Position;
}

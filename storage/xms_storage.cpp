#include "storage/xms_storage.h"

#include <algorithm>

#include "platform/pc/xms.h"
#include "settings/record/settings_record.h"

namespace {

// One descriptor serves every move.
XmsMoveDescriptor Move;

constexpr uint16_t kConventional = 0;  // the handle of conventional memory

uint64_t Address(const void* bytes) { return reinterpret_cast<uintptr_t>(bytes); }

// The driver's function 0Bh, Move Extended Memory Block.
bool MoveExtendedMemoryBlock(uint32_t length, uint16_t source_handle, uint64_t source_offset,
                             uint16_t dest_handle, uint64_t dest_offset) {
  Move = {length, source_handle, source_offset, dest_handle, dest_offset};
  return XmsMove(Move) == 1;
}

}  // namespace

XmsStorage::XmsStorage(uint16_t initial_kb, uint16_t growth_kb) {
  if (StorageUse.UseXms != 1 || XmsInstallCheck() != 0x80) {
    Error(errInit, 0);
    return;
  }
  uint16_t total_free = 0;
  const uint16_t largest = XmsQueryFree(total_free);
  if (largest < kXmsLeastFreeKB) {
    Error(errInit, static_cast<int16_t>(largest));
    return;
  }
  uint16_t handle = 0;
  const uint16_t result = XmsAllocate(initial_kb, handle);
  if (result != 1) {
    Error(errInit, static_cast<int16_t>(result));
    return;
  }
  Handle = handle;
  Kilobytes = initial_kb;
  GrowthStep = growth_kb;
}

XmsStorage::~XmsStorage() { Release(); }

void XmsStorage::Release() {
  if (Handle != -1) XmsFree(static_cast<uint16_t>(Handle));
  Handle = -1;
}

void XmsStorage::Done(bool release) {
  Release();
  Storage::Done(release);
}

int32_t XmsStorage::GetPos() { return Status == errNone ? Position : -1; }

int32_t XmsStorage::GetSize() { return Status == errNone ? Size : -1; }

// The driver moves even lengths only. The even part goes straight to or from
// the caller's bytes; an odd last byte travels in a word of its own, so no byte
// beyond the caller's buffer, and no stored byte beyond the range, is touched.
bool XmsStorage::MoveOut(uint8_t* bytes, uint16_t count) {
  const auto handle = static_cast<uint16_t>(Handle);
  const uint16_t even = count & ~1u;
  if (even > 0 && !MoveExtendedMemoryBlock(even, handle, static_cast<uint32_t>(Position),
                                            kConventional, Address(bytes)))
    return false;
  if (even == count) return true;
  uint8_t word[2] = {0, 0};
  if (!MoveExtendedMemoryBlock(2, handle, static_cast<uint32_t>(Position + even), kConventional,
                               Address(word)))
    return false;
  bytes[even] = word[0];
  return true;
}

bool XmsStorage::MoveIn(const uint8_t* bytes, uint16_t count) {
  const auto handle = static_cast<uint16_t>(Handle);
  const uint16_t even = count & ~1u;
  if (even > 0 && !MoveExtendedMemoryBlock(even, kConventional, Address(bytes), handle,
                                            static_cast<uint32_t>(Position)))
    return false;
  if (even == count) return true;
  const auto last = static_cast<uint32_t>(Position + even);
  uint8_t word[2] = {bytes[even], 0};
  // Inside the stored bytes the byte after the range is kept.
  if (int64_t{last} + 1 < Size) {
    uint8_t stored[2] = {0, 0};
    if (!MoveExtendedMemoryBlock(2, handle, last, kConventional, Address(stored))) return false;
    word[1] = stored[1];
  }
  return MoveExtendedMemoryBlock(2, kConventional, Address(word), handle, last);
}

void XmsStorage::Read(void* buffer, uint16_t count) {
  if (Status == errNone) {
    if (int64_t{Position} + count > Size || !MoveOut(static_cast<uint8_t*>(buffer), count))
      Error(errRead, 0);
    else
      Position += count;
  }
  if (Status != errNone) ZeroFill(buffer, count);
}

void XmsStorage::Write(const void* buffer, uint16_t count) {
  if (Status != errNone) return;
  // Ending exactly on a kilobyte boundary already asks for the next one: 1000 + 24 needs 2.
  const int64_t needed = (int64_t{Position} + count) / 1024 + 1;
  if (needed > Kilobytes) {
    // Whole growth steps, as many as the write needs.
    int64_t kilobytes = Kilobytes;
    // From 1 KB with a step of 4, a need of 3 adds (2 + 3) / 4 * 4 = 4 and gives 5.
    if (GrowthStep > 0)
      kilobytes += (needed - kilobytes + GrowthStep - 1) / GrowthStep * GrowthStep;
    kilobytes = std::min<int64_t>(kilobytes, 0xFFFF);
    // A zero step or the 0xFFFF ceiling can leave too little; the write then fails before the
    // driver is asked.
    if (kilobytes < needed ||
        XmsReallocate(static_cast<uint16_t>(Handle), static_cast<uint16_t>(kilobytes)) != 1) {
      Error(errWrite, 0);
      return;
    }
    Kilobytes = static_cast<uint16_t>(kilobytes);
  }
  if (!MoveIn(static_cast<const uint8_t*>(buffer), count)) {
    Error(errWrite, 0);
    return;
  }
  Position += count;
  Size = std::max(Size, Position);
}

// Positions past Size are accepted: Read fails there, while Write extends Size.
void XmsStorage::Seek(int32_t position) { Position = std::max(position, 0); }

void XmsStorage::Truncate() {
  if (Status == errNone) Size = Position;
}

/*
 * Picks a medium for a new byte stream by trial: each constructor reports through Status whether
 * it worked, a failed candidate is deleted before the next one is tried, and the caller owns what
 * comes back.
 */
#include "storage/ems_storage.h"
#include "storage/heap_storage.h"
#include "storage/storage.h"
#include "storage/temp_file_storage.h"
#include "storage/xms_storage.h"

namespace {

// The candidate when it was made, else nullptr after ending it.
Storage* Accepted(Storage* candidate) {
  if (candidate->Status == errNone) return candidate;
  candidate->Done(true);
  return nullptr;
}

}  // namespace

Storage* NewStorage(int32_t least_size, int32_t greatest_size) {
  // The same sum as in XmsStorage::Write, so least_size bytes fit without growing: 2048 gives 3.
  const int32_t kilobytes = least_size / 1024 + 1;
  Storage* storage = nullptr;
  if (kilobytes >= 1 && kilobytes <= 0xFFFF)
    storage = Accepted(new XmsStorage(static_cast<uint16_t>(kilobytes), 1));
  if (storage == nullptr) storage = Accepted(new EmsStorage(least_size, greatest_size));
  if (storage == nullptr) storage = Accepted(new HeapStorage(greatest_size));
  if (storage == nullptr) storage = Accepted(new TempFileStorage());
  return storage;
}

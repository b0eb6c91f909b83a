/*
 * Checks which kind of storage NewStorage returns under given settings and drivers, and that
 * nothing leaks on the way. The cases show its order: XMS first, then EMS, then the heap, then a
 * temporary file, with a null pointer when no kind can serve. StorageUse and the EMS, XMS and heap
 * models are process-wide state, which the fixture resets before each test and a case sets before
 * it calls NewStorage. Free memory is measured before and after, so a candidate that was tried and
 * rejected shows up as a difference.
 */
#include <typeinfo>

#include "platform/pc/ems.h"
#include "platform/pc/heap.h"
#include "platform/pc/xms.h"
#include "settings/record/settings_record.h"
#include "storage/ems_storage.h"
#include "storage/heap_storage.h"
#include "storage/temp_file_storage.h"
#include "storage/xms_storage.h"
#include "storage_fixture.h"

namespace {

using NewStorageTest = StorageTest;

uint16_t FreeEmsPages() {
  uint16_t free_pages = 0;
  uint16_t total_pages = 0;
  EmsGetPageCounts(free_pages, total_pages);
  return free_pages;
}

uint16_t FreeXmsKB() {
  uint16_t total_free = 0;
  XmsQueryFree(total_free);
  return total_free;
}

TEST_F(NewStorageTest, TakesTheFirstKindTheSettingsAndDriversAllow) {
  struct Case {
    const char* what;
    StorageChoices use;
    bool ems;
    bool xms;
    int32_t size;
    const std::type_info* kind;  // nullptr: nothing
  };
  const StorageChoices all{1, 1, 1};
  const StorageChoices no_xms{.UseEms = 1, .UseXms = 0, .UseVirtualMemory = 1};
  const StorageChoices none{.UseEms = 0, .UseXms = 0, .UseVirtualMemory = 0};
  const StorageChoices disk{.UseEms = 0, .UseXms = 0, .UseVirtualMemory = 1};
  // clang-format off
  const Case cases[] = {
      {"everything there",     all,    true,  true,  40000, &typeid(XmsStorage)},
      {"no XMS driver",        all,    true,  false, 40000, &typeid(EmsStorage)},
      {"XMS not allowed",      no_xms, true,  true,  40000, &typeid(EmsStorage)},
      {"no drivers",           all,    false, false, 40000, &typeid(HeapStorage)},
      {"too big for the heap", all,    false, false, 70000, &typeid(TempFileStorage)},
      {"memory only",          none,   true,  true,  70000, nullptr},
      {"disk only",            disk,   true,  true,  70000, &typeid(TempFileStorage)},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Settings and drivers must both be in place before NewStorage runs, since either one can rule
    // a kind out.
    StorageUse = c.use;
    ConfigureEms({.present = c.ems});
    ConfigureXms({.present = c.xms});
    const uint32_t heap = MaxAvail();
    Storage* storage = NewStorage(c.size, c.size);
    if (c.kind == nullptr) {
      EXPECT_EQ(storage, nullptr);
    } else {
      ASSERT_NE(storage, nullptr);
      // typeid needs the dereferenced pointer to give the class of the object; on the pointer
      // itself it would be Storage* for each kind.
      EXPECT_EQ(typeid(*storage), *c.kind);
      EXPECT_EQ(storage->Status, errNone);
      storage->Done(true);
    }
    // Stands outside the branches, so it holds for a refused request as well as for a storage
    // ended by Done.
    EXPECT_EQ(MaxAvail(), heap);
    EXPECT_TRUE(Files().empty());
  }
}

TEST_F(NewStorageTest, FailedCandidatesGiveTheirMemoryBack) {
  ConfigureXms({.total_kb = 16});    // too little XMS
  ConfigureEms({.total_pages = 2});  // too few pages for the least size
  // Read after the two Configure calls, which change what is free, and before NewStorage, which
  // must leave both counts as they are.
  const uint16_t ems = FreeEmsPages();
  const uint16_t xms = FreeXmsKB();
  Storage* storage = NewStorage(60000, 60000);
  ASSERT_NE(storage, nullptr);
  // 60000 bytes fit under the heap kind's limit of 65519, so the search stops there and no file is
  // made.
  EXPECT_EQ(typeid(*storage), typeid(HeapStorage));
  EXPECT_EQ(FreeEmsPages(), ems);
  EXPECT_EQ(FreeXmsKB(), xms);
  storage->Done(true);
}

TEST_F(NewStorageTest, SizesBeyondEveryKindLeaveATemporaryFile) {
  Storage* storage = NewStorage(INT32_MAX, INT32_MAX);
  ASSERT_NE(storage, nullptr);
  EXPECT_EQ(typeid(*storage), typeid(TempFileStorage));
  storage->Done(true);
  EXPECT_TRUE(Files().empty());
}

}  // namespace

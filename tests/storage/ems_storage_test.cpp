/*
 * Checks the storage that keeps its bytes in EMS pages of 16384 bytes, using a driver that the
 * tests can configure. Most checks look at the driver from outside: the number of map calls shows
 * whether a page is mapped only when needed, and the number of free pages shows what a storage
 * took or gave back. The driver is shared by all storages in a test, and ConfigureEms installs it
 * afresh, so it has to come before the storages that are to use it.
 */
#include "storage/ems_storage.h"

#include <numeric>

#include "platform/pc/ems.h"
#include "settings/record/settings_record.h"
#include "storage_fixture.h"

namespace {

using EmsStorageTest = StorageTest;

// The tests compare differences between two calls, so they do not depend on how many pages the
// driver starts with.
uint16_t FreePages() {
  uint16_t free_pages = 0;
  uint16_t total_pages = 0;
  EXPECT_EQ(EmsGetPageCounts(free_pages, total_pages), 0);
  return free_pages;
}

// The filler ends 4 bytes before the page boundary at 16384, so the 11 bytes lie as 4 on page 0
// and 7 on page 1.
TEST_F(EmsStorageTest, ReadAcrossAPageBoundaryMapsTwoPagesInOrder) {
  EmsStorage storage(32768, 32768);
  ASSERT_EQ(storage.Status, errNone);
  EXPECT_EQ(storage.Pages, 2);
  const std::vector<uint8_t> filler(16380, 0x55);
  storage.Write(filler.data(), static_cast<uint16_t>(filler.size()));
  const uint8_t bytes[11] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  storage.Write(bytes, 11);
  ASSERT_EQ(storage.GetSize(), 16391);

  storage.Seek(16380);
  // Counted after the seek. The last write ended on page 1, so the read has to map page 0 and then
  // page 1 again: two calls.
  const uint32_t maps = EmsMapCount();
  uint8_t out[11] = {};
  storage.Read(out, 11);
  EXPECT_EQ(EmsMapCount() - maps, 2u);
  EXPECT_EQ(storage.Status, errNone);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 11), std::vector<uint8_t>(bytes, bytes + 11));
  EXPECT_EQ(storage.GetPos(), 16391);
}

// 160 * 1024 / 16384 = 10 pages. 326 does not divide 16384, so some pieces cross a boundary, and
// the last one is only 188 bytes long; still each page may be mapped just once per pass.
TEST_F(EmsStorageTest, SequentialAccessMapsEachPageOnce) {
  const auto image = PseudoRandomBytes(160 * 1024, 7);
  EmsStorage storage(image.size(), image.size());
  uint32_t maps = EmsMapCount();
  for (size_t at = 0; at < image.size(); at += 326)
    storage.Write(image.data() + at,
                  static_cast<uint16_t>(std::min<size_t>(326, image.size() - at)));
  EXPECT_EQ(EmsMapCount() - maps, 10u);
  storage.Seek(0);
  maps = EmsMapCount();
  std::vector<uint8_t> back(image.size());
  for (size_t at = 0; at < back.size(); at += 326)
    storage.Read(back.data() + at, static_cast<uint16_t>(std::min<size_t>(326, back.size() - at)));
  EXPECT_EQ(EmsMapCount() - maps, 10u);
  EXPECT_EQ(back, image);
}

TEST_F(EmsStorageTest, MapsAfreshWhenTheDriverWasInstalledAgain) {
  EmsStorage first(100, 100);
  first.Write("first", 5);
  ConfigureEms(EmsConfig{});  // every handle is gone, handle numbers start over
  // Gets the same handle number as first had. A storage that trusted a remembered handle and page
  // would skip the map call and use memory that is not its own.
  EmsStorage second(100, 100);
  ASSERT_EQ(second.Status, errNone);
  second.Write("again", 5);
  EXPECT_GE(EmsMapCount(), 1u);
  second.Seek(0);
  char out[5] = {};
  second.Read(out, 5);
  EXPECT_EQ(std::string(out, 5), "again");
}

TEST_F(EmsStorageTest, AReusedHandleIsMappedAgain) {
  auto* first = new EmsStorage(100, 100);
  first->Write("first", 5);
  first->Done(true);
  EmsStorage second(100, 100);
  // Taken after the creation, so exactly one call is left to count: the write maps the page, and
  // the read on the same page needs no other.
  const uint32_t maps = EmsMapCount();
  char out[5] = {};
  second.Write("again", 5);
  second.Seek(0);
  second.Read(out, 5);
  EXPECT_EQ(EmsMapCount() - maps, 1u);
  EXPECT_EQ(std::string(out, 5), "again");
}

TEST_F(EmsStorageTest, CreationFailures) {
  // Stands for any driver code but 0; a plain 0 in the info column means that ErrorInfo is not
  // checked.
  constexpr int16_t kAnyStatus = 0x100;
  struct Case {
    const char* what;
    uint8_t use_ems;
    EmsConfig config;
    int32_t least;
    int16_t info;
  };
  // The last row asks for 5 pages from a driver that has 4.
  const Case cases[] = {
      {"not allowed", 0, {}, 100, 0},
      {"allowed only as 1", 2, {}, 100, 0},
      {"no driver", 1, {.present = false}, 100, -1},
      {"too few pages", 1, {.total_pages = 4}, 5 * 16384, kAnyStatus},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConfigureEms(c.config);
    StorageUse.UseEms = c.use_ems;
    EmsStorage storage(c.least, c.least);
    EXPECT_EQ(storage.Status, errInit);
    if (c.info == kAnyStatus) {
      EXPECT_NE(storage.ErrorInfo, 0);
    } else if (c.info != 0) {
      EXPECT_EQ(storage.ErrorInfo, c.info);
    }
    // A failed creation must hold no handle and no pages.
    EXPECT_EQ(storage.Handle, -1);
    EXPECT_EQ(storage.Pages, 0);
  }
}

TEST_F(EmsStorageTest, Version4ReallocatesOnWriteAndTruncate) {
  EmsStorage storage(16384, 16384);
  ASSERT_EQ(storage.Pages, 1);
  const uint16_t free_before = FreePages();
  const auto bytes = PseudoRandomBytes(40000, 3);
  // 40000 bytes need 3 pages, two more than the storage began with.
  storage.Write(bytes.data(), 40000);
  EXPECT_EQ(storage.Status, errNone);
  EXPECT_EQ(storage.Pages, 3);
  EXPECT_EQ(FreePages(), free_before - 2);
  // 16385 is one byte into the second page, so the truncation may free only the third.
  storage.Seek(16385);
  storage.Truncate();
  EXPECT_EQ(storage.Pages, 2);
  EXPECT_EQ(storage.GetSize(), 16385);
  EXPECT_EQ(FreePages(), free_before - 1);
  storage.Seek(0);
  std::vector<uint8_t> back(16385);
  // The bytes must have survived both the growth and the shrinking.
  storage.Read(back.data(), 16385);
  EXPECT_EQ(back, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 16385));
}

// Without reallocation the pages have to be taken at creation, as many of the greatest size as are
// free: 100000 / 16384 rounds up to 7, which leaves 1 of 8 for the second storage.
TEST_F(EmsStorageTest, BelowVersion4TakesWhatMayBeNeededAndCannotGrow) {
  ConfigureEms({.total_pages = 8, .version = 0x32});
  EmsStorage small(20000, 100000);  // 2 pages wanted, 7 for the greatest size, 8 free
  EXPECT_EQ(small.Pages, 7);
  EmsStorage rest(1000, 100000);  // 1 wanted, 1 free
  EXPECT_EQ(rest.Pages, 1);
  // One byte more than the single page of rest can hold.
  const std::vector<uint8_t> bytes(16385, 1);
  rest.Write(bytes.data(), 16385);
  EXPECT_EQ(rest.Status, errWrite);
  EXPECT_EQ(rest.ErrorInfo, emsNoReallocation);
  small.Seek(5);
  small.Truncate();  // no reallocation without version 4.0
  // Only the size shrinks; the handle keeps its 7 pages.
  EXPECT_EQ(small.Pages, 7);
  EXPECT_EQ(small.GetSize(), 5);
}

TEST_F(EmsStorageTest, DoneGivesThePagesBack) {
  const uint16_t free_before = FreePages();
  auto* storage = new EmsStorage(50000, 50000);
  // 50000 / 16384 is a little over 3, so 4 pages.
  EXPECT_EQ(FreePages(), free_before - 4);
  storage->Done(true);
  EXPECT_EQ(FreePages(), free_before);
}

TEST_F(EmsStorageTest, SeekMakesNegativePositionsZeroAndStillWorksAfterAnError) {
  EmsStorage storage(100, 100);
  storage.Write("abc", 3);
  storage.Seek(-5);
  EXPECT_EQ(storage.GetPos(), 0);
  storage.Seek(1000);  // not compared with the size
  EXPECT_EQ(storage.GetPos(), 1000);
  char out[2];
  storage.Read(out, 2);
  // The seek past the end was accepted; the error comes only with the read, as the size is 3.
  ASSERT_EQ(storage.Status, errRead);
  EXPECT_EQ(storage.GetPos(), -1);
  storage.Seek(2);
  // Read from the field, because GetPos answers -1 once the storage is in error.
  EXPECT_EQ(storage.Position, 2);
}

}  // namespace

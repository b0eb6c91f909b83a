/*
 * Checks the storage that keeps its bytes in one heap block of fixed capacity. The tests set the
 * size of the heap to control how much is free, then watch MaxAvail to see what a storage took and
 * gave back. A block is granted only if more than the requested size stays free beyond
 * HeapReserve. After that, reads are bounded by the size written so far and writes by the
 * capacity.
 */
#include "storage/heap_storage.h"

#include <cstring>

#include "platform/pc/heap.h"
#include "settings/record/settings_record.h"
#include "storage_fixture.h"

namespace {

class HeapStorageTest : public StorageTest {
 protected:
  // Leaves exactly bytes of free heap.
  void LeaveFree(uint32_t bytes) {
    // SetHeapSize sets the whole heap, so what is already in use is added.
    SetHeapSize(HeapUsed() + bytes);
    ASSERT_EQ(MaxAvail(), bytes);
  }
};

TEST_F(HeapStorageTest, NewStorageTakesTheHeapOnlyWhileTheReserveStaysFree) {
  // With the other kinds switched off, only the heap can serve NewStorage.
  StorageUse = {.UseEms = 0, .UseXms = 0, .UseVirtualMemory = 0};
  LeaveFree(200 * 1024);
  Storage* storage = NewStorage(40000, 40000);
  ASSERT_NE(storage, nullptr);
  EXPECT_NE(dynamic_cast<HeapStorage*>(storage), nullptr);
  EXPECT_EQ(MaxAvail(), 200u * 1024 - 40000);
  storage->Done(true);
  EXPECT_EQ(MaxAvail(), 200u * 1024);

  LeaveFree(150 * 1024);
  EXPECT_EQ(NewStorage(40000, 40000), nullptr);
  EXPECT_EQ(MaxAvail(), 150u * 1024);
}

// The size must be less than what is free beyond the reserve: with 40000 to spare, 39999 passes
// and 40000 does not, and a size of 0 still needs 1 byte to spare. The cap holds even with a
// megabyte free.
TEST_F(HeapStorageTest, AdmissionIsStrictAndCappedAt65519) {
  struct Case {
    uint32_t free;
    int32_t size;
    bool admitted;
  };
  const Case cases[] = {
      {HeapReserve + 40000, 39999, true}, {HeapReserve + 40000, 40000, false},
      {HeapReserve + 70000, 65519, true}, {HeapReserve + 70000, 65520, false},
      {1024 * 1024, 65520, false},        {HeapReserve, 0, false},
      {HeapReserve + 1, 0, true},         {1024 * 1024, -1, false},
      {1024 * 1024, INT32_MIN, false},    {100, 50, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "free " << c.free << " size " << c.size);
    LeaveFree(c.free);
    HeapStorage storage(c.size);
    if (c.admitted) {
      EXPECT_EQ(storage.Status, errNone);
      EXPECT_EQ(storage.Capacity, c.size);
      EXPECT_EQ(MaxAvail(), c.free - static_cast<uint32_t>(c.size));
    } else {
      EXPECT_EQ(storage.Status, errInit);
      EXPECT_EQ(storage.ErrorInfo, 8);
      EXPECT_EQ(storage.Block, nullptr);
      EXPECT_EQ(MaxAvail(), c.free);
    }
    // Frees the block before the next row sets the heap size again.
    storage.Done(false);
    EXPECT_EQ(MaxAvail(), c.free);
  }
}

TEST_F(HeapStorageTest, ReadsAndWritesWithinSizeAndCapacity) {
  HeapStorage storage(10);
  storage.Write("abcdefgh", 8);
  EXPECT_EQ(storage.GetPos(), 8);
  EXPECT_EQ(storage.GetSize(), 8);
  storage.Seek(2);
  char out[4] = {};
  storage.Read(out, 3);
  EXPECT_EQ(std::string(out, 3), "cde");
  // Cuts at the position, which is 5 after the read, so "XYZ" then lands right behind "abcde".
  storage.Truncate();
  EXPECT_EQ(storage.GetSize(), 5);
  storage.Write("XYZ", 3);
  EXPECT_EQ(storage.GetSize(), 8);
  EXPECT_EQ(std::memcmp(storage.Block, "abcdeXYZ", 8), 0);
  EXPECT_EQ(storage.Status, errNone);
}

TEST_F(HeapStorageTest, FailuresAndWhatStillWorksAfterThem) {
  HeapStorage storage(10);
  storage.Write("abcdef", 6);
  storage.Seek(4);
  char out[4] = {'?', '?', '?', '?'};
  storage.Read(out, 4);  // passes the size
  EXPECT_EQ(storage.Status, errRead);
  EXPECT_EQ(storage.ErrorInfo, 0);
  EXPECT_EQ(std::string(out, 4), "????");  // left untouched
  // Position and size stay readable, Seek, Read and Write do nothing, Truncate works.
  EXPECT_EQ(storage.GetPos(), 4);
  EXPECT_EQ(storage.GetSize(), 6);
  storage.Seek(1);
  EXPECT_EQ(storage.GetPos(), 4);
  storage.Write("Q", 1);
  EXPECT_EQ(storage.Block[4], 'e');
  // The position is still 4, so the size drops from 6 to 4 while the error stays.
  storage.Truncate();
  EXPECT_EQ(storage.GetSize(), 4);
  EXPECT_EQ(storage.Status, errRead);
}

TEST_F(HeapStorageTest, SeekAndWriteLimits) {
  struct Case {
    int32_t seek;
    uint16_t write;
    int16_t status;
  };
  // Each row starts with 6 of 10 bytes filled. Seeking to the end, 6, is allowed and 7 is not;
  // from 6, 4 more bytes just fit and 5 would make 11. The rows with a bad seek write 0 bytes, so
  // the status they show is that of the seek.
  const Case cases[] = {
      {6, 4, errNone}, {7, 0, errAccess}, {-1, 0, errAccess}, {0, 11, errWrite}, {6, 5, errWrite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "seek " << c.seek << " write " << c.write);
    HeapStorage storage(10);
    storage.Write("abcdef", 6);
    storage.Seek(c.seek);
    const std::vector<uint8_t> bytes(c.write, 'w');
    storage.Write(bytes.data(), c.write);
    EXPECT_EQ(storage.Status, c.status);
    storage.Done(false);
  }
}

}  // namespace

/*
 * Tests the XMS kind through its Kilobytes and GrowthStep fields and the driver's free count. A
 * storage starts with a block of whole kilobytes, and a write that reaches the block's end
 * enlarges it by GrowthStep until the data fits, or fails with errWrite when the driver refuses.
 * Creation depends on StorageUse.UseXms and the configured driver, so tests set those first.
 */
#include "storage/xms_storage.h"

#include <memory>

#include "platform/pc/xms.h"
#include "settings/record/settings_record.h"
#include "storage_fixture.h"

namespace {

using XmsStorageTest = StorageTest;

uint16_t FreeKB() {
  uint16_t total_free = 0;
  XmsQueryFree(total_free);
  return total_free;
}

TEST_F(XmsStorageTest, NewStorageMakesTwoKilobytesThatGrowToThreeAtPosition2048) {
  const uint16_t free_before = FreeKB();
  Storage* storage = NewStorage(1024, 1024);
  auto* xms = dynamic_cast<XmsStorage*>(storage);
  ASSERT_NE(xms, nullptr);
  // 1024 bytes would fill one kilobyte exactly, and a full block has to grow, so a second one is
  // taken from the start.
  EXPECT_EQ(xms->Kilobytes, 2);
  EXPECT_EQ(xms->GrowthStep, 1);
  EXPECT_EQ(FreeKB(), free_before - 2);

  const std::vector<uint8_t> bytes(2048, 0xA5);
  // 2047 bytes stay below the block's 2048. The next byte would still fit, yet it triggers the
  // growth, because the position may not equal the block's size.
  xms->Write(bytes.data(), 2047);
  EXPECT_EQ(xms->Kilobytes, 2);
  xms->Write(bytes.data(), 1);  // reaches position 2048
  EXPECT_EQ(xms->Kilobytes, 3);
  EXPECT_EQ(FreeKB(), free_before - 3);
  EXPECT_EQ(xms->Status, errNone);
  storage->Done(true);
  EXPECT_EQ(FreeKB(), free_before);
}

TEST_F(XmsStorageTest, GrowsByWholeStepsUntilTheWriteFits) {
  struct Case {
    uint16_t step;
    uint16_t count;
    uint16_t kilobytes;
  };
  // Growth goes on until the block is larger than the end position. With step 2, 5000 bytes take
  // the block from 2 to 4 KB, which is 4096 and too small, then to 6. With step 1 it stops at 5
  // KB, which is 5120.
  const Case cases[] = {{1, 2048, 3}, {4, 2048, 6}, {1, 5000, 5}, {2, 5000, 6}, {1, 1023, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.step << " count " << c.count);
    XmsStorage storage(2, c.step);
    const auto bytes = PseudoRandomBytes(c.count, c.count);
    storage.Write(bytes.data(), c.count);
    EXPECT_EQ(storage.Status, errNone);
    EXPECT_EQ(storage.Kilobytes, c.kilobytes);
    std::vector<uint8_t> back(c.count);
    storage.Seek(0);
    storage.Read(back.data(), c.count);
    EXPECT_EQ(back, bytes);
  }
}

TEST_F(XmsStorageTest, AGrowthTheDriverRefusesFailsTheWrite) {
  ConfigureXms({.total_kb = 20});
  XmsStorage storage(2, 0);
  const std::vector<uint8_t> bytes(3000, 1);
  storage.Write(bytes.data(), 3000);  // no step to grow by
  EXPECT_EQ(storage.Status, errWrite);
  EXPECT_EQ(storage.Kilobytes, 2);

  XmsStorage big(2, 1);
  const std::vector<uint8_t> lots(30000, 1);
  // 30000 bytes need 30 KB, but the driver has 20 in total and the first storage still holds 2 of
  // them.
  big.Write(lots.data(), 30000);  // more than the driver has
  EXPECT_EQ(big.Status, errWrite);
  EXPECT_EQ(big.ErrorInfo, 0);
}

// An XMS driver moves only even numbers of bytes, so an odd count needs its last byte handled
// apart. Writing 3 bytes at position 2 must give "01abc56789", with the 5 intact.
TEST_F(XmsStorageTest, OddCountsTouchNothingBeyondTheirBytes) {
  XmsStorage storage(4, 1);
  storage.Write("0123456789", 10);
  storage.Seek(2);
  storage.Write("abc", 3);  // the stored byte after it stays
  storage.Seek(0);
  // Exactly sized buffers: the sanitizer build sees any byte touched beyond them.
  auto exact = std::make_unique<char[]>(9);
  storage.Read(exact.get(), 9);
  EXPECT_EQ(std::string(exact.get(), 9), "01abc5678");
  char guarded[4] = {0, 0, 0, '#'};
  storage.Read(guarded, 1);
  EXPECT_EQ(guarded[0], '9');
  EXPECT_EQ(guarded[3], '#');
  auto one = std::make_unique<char[]>(1);
  // An odd position together with an odd count: byte 3 is the 'b' written above.
  storage.Seek(3);
  storage.Read(one.get(), 1);
  EXPECT_EQ(one[0], 'b');
  EXPECT_EQ(storage.Status, errNone);
  EXPECT_EQ(storage.GetSize(), 10);
}

TEST_F(XmsStorageTest, CreationFailures) {
  struct Case {
    const char* what;
    uint8_t use_xms;
    XmsConfig config;
    uint16_t initial_kb;
  };
  const Case cases[] = {
      {"not allowed", 0, {}, 2},
      {"allowed only as 1", 2, {}, 2},
      {"no driver", 1, {.present = false}, 2},
      {"less than 17 KB free", 1, {.total_kb = 16}, 2},
      {"more than free", 1, {.total_kb = 64}, 65},
  };
  // Each case sets both driver and setting anew, so none inherits the refusal of the one before. A
  // setting of 2 is refused too: being nonzero is not enough.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConfigureXms(c.config);
    StorageUse.UseXms = c.use_xms;
    XmsStorage storage(c.initial_kb, 1);
    EXPECT_EQ(storage.Status, errInit);
    EXPECT_EQ(storage.Handle, -1);
  }
  ConfigureXms({.total_kb = 17});
  StorageUse.UseXms = 1;
  // The smallest driver that serves: 17 KB free are enough, and a block may take all of them.
  EXPECT_EQ(XmsStorage(17, 1).Status, errNone);
}

TEST_F(XmsStorageTest, SeekStillMovesAfterAnErrorAndTruncateKeepsTheBlock) {
  XmsStorage storage(2, 1);
  storage.Write("abcdef", 6);
  // A negative position is taken as 0.
  storage.Seek(-3);
  EXPECT_EQ(storage.GetPos(), 0);
  storage.Seek(4);
  storage.Truncate();
  EXPECT_EQ(storage.GetSize(), 4);
  // Truncate lowers the size to the position, 4, but gives no kilobytes back to the driver.
  EXPECT_EQ(storage.Kilobytes, 2);
  char out[2];
  storage.Read(out, 2);
  ASSERT_EQ(storage.Status, errRead);
  storage.Seek(1);
  // After an error the field still follows Seek, while GetPos and GetSize answer -1, so only the
  // field shows the move.
  EXPECT_EQ(storage.Position, 1);
  EXPECT_EQ(storage.GetPos(), -1);
  EXPECT_EQ(storage.GetSize(), -1);
}

}  // namespace

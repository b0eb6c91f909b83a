/*
 * Exercises the extended memory driver and the CMOS registers that report the machine's memory.
 * Sizes are in kilobytes, while moves count bytes. A block is allocated, used through its handle,
 * then resized or freed, and those calls return 1 on success and 0 on failure. The configuration
 * is shared by the whole process, so the fixture sets the defaults again around each test.
 */
#include "platform/pc/xms.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/pc/cmos.h"

namespace {

class XmsTest : public ::testing::Test {
 protected:
  void SetUp() override { ConfigureXms(XmsConfig{}); }
  void TearDown() override { ConfigureXms(XmsConfig{}); }
};

uint64_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

TEST_F(XmsTest, TheDefaultDriverOffersFourMegabytes) {
  EXPECT_EQ(XmsInstallCheck(), 0x80);
  uint16_t total = 0;
  EXPECT_EQ(XmsQueryFree(total), 4096);
  EXPECT_EQ(total, 4096);
  // Low byte in 0x17, high byte in 0x18: 4096 is 0x1000.
  EXPECT_EQ(CmosRead(0x17) | CmosRead(0x18) << 8, 4096);
}

TEST_F(XmsTest, AllocateFreeAndReallocate) {
  uint16_t a, b, total;
  ASSERT_EQ(XmsAllocate(100, a), 1);
  ASSERT_EQ(XmsAllocate(3996, b), 1);
  EXPECT_EQ(XmsQueryFree(total), 0);
  uint16_t c;
  EXPECT_EQ(XmsAllocate(1, c), 0);
  EXPECT_EQ(XmsFree(b), 1);
  EXPECT_EQ(XmsFree(b), 0);
  EXPECT_EQ(XmsQueryFree(total), 3996);
  // The block's own 100 count towards the request: 3996 free + 100 = 4096, while 4097 is one too
  // many.
  EXPECT_EQ(XmsReallocate(a, 4096), 1);
  EXPECT_EQ(XmsQueryFree(total), 0);
  EXPECT_EQ(XmsReallocate(a, 4097), 0);
  EXPECT_EQ(XmsReallocate(a, 2), 1);
  EXPECT_EQ(XmsQueryFree(total), 4094);
  EXPECT_EQ(XmsReallocate(0, 2), 0);
  EXPECT_EQ(XmsFree(0), 0);
}

TEST_F(XmsTest, MovesCopyBetweenConventionalAndExtendedMemory) {
  uint16_t h;
  ASSERT_EQ(XmsAllocate(2, h), 1);
  std::vector<uint8_t> out(1000), in(1000, 0);
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<uint8_t>(i * 7);
  // Fields are length, source handle and offset, destination handle and offset; handle 0 makes the
  // offset a memory address. 1048 + 1000 = 2048 fills the 2 KB block to its last byte.
  EXPECT_EQ(XmsMove({1000, 0, Address(out.data()), h, 1048}), 1);
  EXPECT_EQ(XmsMove({1000, h, 1048, 0, Address(in.data())}), 1);
  EXPECT_EQ(in, out);
  ASSERT_EQ(XmsReallocate(h, 3), 1);  // growing keeps the contents
  std::fill(in.begin(), in.end(), 0);
  EXPECT_EQ(XmsMove({1000, h, 1048, 0, Address(in.data())}), 1);
  EXPECT_EQ(in, out);
}

TEST_F(XmsTest, BadMovesFail) {
  uint16_t h;
  ASSERT_EQ(XmsAllocate(1, h), 1);
  uint8_t buffer[16] = {};
  const struct {
    const char* what;
    XmsMoveDescriptor move;
  } cases[] = {
      {"odd length", {3, 0, Address(buffer), h, 0}},
      {"past the block's end", {16, 0, Address(buffer), h, 1024 - 14}},
      {"offset beyond the block", {2, h, 5000, 0, Address(buffer)}},
      {"huge offset", {2, h, ~uint64_t{0}, 0, Address(buffer)}},
      {"unknown handle", {2, 0, Address(buffer), static_cast<uint16_t>(h + 1), 0}},
      {"no address", {2, h, 0, 0, 0}},
  };
  // 1010 + 16 = 1026 overruns the 1024 bytes by two; the huge offset plus 2 would wrap round to 1
  // in 64 bits and look small.
  for (const auto& c : cases) EXPECT_EQ(XmsMove(c.move), 0) << c.what;
  EXPECT_EQ(XmsMove({16, 0, Address(buffer), h, 1024 - 16}), 1);
  // A zero length passes even at the offset just past the last byte.
  EXPECT_EQ(XmsMove({0, 0, Address(buffer), h, 1024}), 1);
}

TEST_F(XmsTest, SizesAndAbsenceAreConfigurable) {
  ConfigureXms({true, 65535});
  uint16_t total;
  EXPECT_EQ(XmsQueryFree(total), 65535);
  EXPECT_EQ(CmosRead(0x17), 0xFF);
  EXPECT_EQ(CmosRead(0x18), 0xFF);
  ConfigureXms({false, 2048});
  EXPECT_EQ(XmsInstallCheck(), 0);
  uint16_t h;
  EXPECT_EQ(XmsAllocate(1, h), 0);
  EXPECT_EQ(XmsQueryFree(total), 0);
  // The machine still has its extended memory.
  EXPECT_EQ(CmosRead(0x17), 0x00);
  EXPECT_EQ(CmosRead(0x18), 0x08);
}

// A fragmented driver: the largest block is below the total, and no request
// larger than it succeeds even though the total would hold it.
TEST_F(XmsTest, AFragmentedDriverHasSmallerBlocksThanItsTotal) {
  ConfigureXms({true, 2048, 512});
  uint16_t total = 0, h = 0;
  EXPECT_EQ(XmsQueryFree(total), 512);
  EXPECT_EQ(total, 2048);
  EXPECT_EQ(XmsAllocate(513, h), 0);
  EXPECT_EQ(XmsAllocate(512, h), 1);
  // The cap of 512 still holds, with 2048 - 512 = 1536 left in all.
  EXPECT_EQ(XmsQueryFree(total), 512);
  EXPECT_EQ(total, 2048 - 512);
}

TEST(Cmos, HasOneHundredTwentyEightRegisters) {
  CmosWrite(0x40, 0x5A);
  EXPECT_EQ(CmosRead(0x40), 0x5A);
  // 0xC0 & 0x7F = 0x40, so both numbers reach the same register.
  EXPECT_EQ(CmosRead(0xC0), 0x5A);  // bit 7 only masks the NMI
  EXPECT_EQ(CmosRead(0x15) | CmosRead(0x16) << 8, 640);
  CmosWrite(0x40, 0);
}

}  // namespace

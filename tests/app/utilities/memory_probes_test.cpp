/*
 * Checks the probes for conventional, expanded and extended memory against drivers that the tests
 * configure themselves. EmsInfo and XmsInfo return whether there is a driver and hand their
 * figures back through reference arguments.
 */
#include <gtest/gtest.h>

#include "app/utilities/memory_probes.h"
#include "platform/pc/cmos.h"
#include "platform/pc/ems.h"
#include "platform/pc/xms.h"
#include "support/headless_fixture.h"

class MemoryProbes : public HeadlessTest {};

TEST_F(MemoryProbes, ConventionalMemoryAsTheBiosReportsIt) { EXPECT_EQ(ConventionalMemoryKB(), 640); }

TEST_F(MemoryProbes, EmsPagesFreeAndTotal) {
  ConfigureEms(EmsConfig{true, 64, 0x40});
  int16_t handle = 0;
  ASSERT_EQ(EmsAllocate(10, handle), 0);
  uint16_t free_pages = 0, total_pages = 0;
  EXPECT_TRUE(EmsInfo(free_pages, total_pages));
  // 64 pages less the 10 just allocated.
  EXPECT_EQ(free_pages, 54);
  EXPECT_EQ(total_pages, 64);
}

// A fragmented driver, whose largest free block is far below its total free
// memory: the probe reports the total.
TEST_F(MemoryProbes, XmsTotalFreeAndCmosSize) {
  // The largest block is held to 500 so that it differs from the 1948 free in all, and a probe
  // giving the wrong one fails.
  ConfigureXms(XmsConfig{true, 2048, 500});
  uint16_t first = 0;
  ASSERT_EQ(XmsAllocate(100, first), 1);
  uint16_t total_free = 0;
  EXPECT_EQ(XmsQueryFree(total_free), 500);  // the largest block
  EXPECT_EQ(total_free, 2048 - 100);
  uint16_t free_kb = 0, cmos_kb = 0;
  EXPECT_TRUE(XmsInfo(free_kb, cmos_kb));
  EXPECT_EQ(free_kb, 2048 - 100);
  EXPECT_EQ(cmos_kb, 2048);

  // Low byte first: 0x12 * 256 + 0x34 = 4660.
  CmosWrite(0x17, 0x34);
  CmosWrite(0x18, 0x12);
  EXPECT_TRUE(XmsInfo(free_kb, cmos_kb));
  EXPECT_EQ(cmos_kb, 0x1234);
}

TEST_F(MemoryProbes, WithoutDriversTheProbesAnswerFalseAndLeaveTheValues) {
  ConfigureEms(EmsConfig{false});
  ConfigureXms(XmsConfig{false});
  // Two different values other than zero, so that clearing or swapping them would show.
  uint16_t a = 11, b = 22;
  EXPECT_FALSE(EmsInfo(a, b));
  EXPECT_FALSE(XmsInfo(a, b));
  EXPECT_EQ(a, 11);
  EXPECT_EQ(b, 22);
}

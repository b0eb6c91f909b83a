/*
 * Checks the expanded memory driver, whose pages belong to handles and are reached by mapping them
 * into a page frame. A test allocates, maps a page with EmsMapPage and then reads or writes
 * through the frame; a status of 0 means success. The driver's state is shared by the whole
 * program, so the fixture configures it afresh before and after each test.
 */
#include "platform/pc/ems.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class EmsTest : public ::testing::Test {
 protected:
  void SetUp() override { ConfigureEms(EmsConfig{}); }
  void TearDown() override { ConfigureEms(EmsConfig{}); }
};

TEST_F(EmsTest, TheDefaultDriverIsVersion4WithFourMegabytes) {
  EXPECT_TRUE(EmsDriverNamePresent());
  uint16_t segment = 0, free_pages = 0, total = 0;
  uint8_t version = 0;
  EXPECT_EQ(EmsGetPageFrame(segment), 0);
  EXPECT_NE(segment, 0);
  EXPECT_EQ(EmsGetVersion(version), 0);
  // The major version is in the high digit and the minor in the low one: 0x40 is 4.0.
  EXPECT_EQ(version, 0x40);
  EXPECT_EQ(EmsGetPageCounts(free_pages, total), 0);
  // 256 pages of 16 KB make the four megabytes.
  EXPECT_EQ(free_pages, 256);
  EXPECT_EQ(total, 256);
}

TEST_F(EmsTest, MappedPagesKeepTheirContents) {
  int16_t a, b;
  ASSERT_EQ(EmsAllocate(2, a), 0);
  ASSERT_EQ(EmsAllocate(1, b), 0);
  uint16_t free_pages, total;
  EmsGetPageCounts(free_pages, total);
  EXPECT_EQ(free_pages, 253);
  uint8_t* frame = EmsPageFrame();
  // Maps the page at the start of the frame, then fills it. A failed ASSERT leaves only the
  // lambda, not the test.
  const auto fill = [&](int16_t handle, uint16_t page, char c) {
    ASSERT_EQ(EmsMapPage(handle, page, 0), 0);
    std::memset(frame, c, kEmsPageSize);
  };
  fill(a, 0, 'x');
  fill(a, 1, 'y');
  fill(b, 0, 'z');
  const auto check = [&](int16_t handle, uint16_t page, char c) {
    ASSERT_EQ(EmsMapPage(handle, page, 0), 0);
    EXPECT_EQ(frame[0], c);
    EXPECT_EQ(frame[kEmsPageSize - 1], c);
  };
  check(a, 0, 'x');
  check(b, 0, 'z');
  check(a, 1, 'y');
  // Three fills and three checks, one mapping each.
  EXPECT_EQ(EmsMapCount(), 6u);
  // The other physical pages map independently.
  ASSERT_EQ(EmsMapPage(a, 0, 3), 0);
  EXPECT_EQ(frame[3 * kEmsPageSize], 'x');
  frame[3 * kEmsPageSize] = 'w';
  // Puts another page at the start of the frame, so the 'w' read below must come from the page's
  // own memory, written through physical page 3.
  check(a, 1, 'y');
  ASSERT_EQ(EmsMapPage(a, 0, 0), 0);
  EXPECT_EQ(frame[0], 'w');
  // A fresh page reads as zeros.
  int16_t c;
  ASSERT_EQ(EmsAllocate(1, c), 0);
  check(c, 0, '\0');
}

TEST_F(EmsTest, FailuresGiveTheDriversStatus) {
  int16_t h;
  ASSERT_EQ(EmsAllocate(3, h), 0);
  int16_t other;
  EXPECT_EQ(EmsAllocate(0, other), 0x89);
  // 257 is more than the driver has at all; 254 is within the total of 256 but above the 253 still
  // free, so the codes differ.
  EXPECT_EQ(EmsAllocate(257, other), 0x87);
  EXPECT_EQ(EmsAllocate(254, other), 0x88);
  EXPECT_EQ(EmsMapPage(h, 3, 0), 0x8A);
  EXPECT_EQ(EmsMapPage(h, 0, 4), 0x8B);
  EXPECT_EQ(EmsMapPage(h + 1, 0, 0), 0x83);
  EXPECT_EQ(EmsMapPage(-1, 0, 0), 0x83);
  EXPECT_EQ(EmsReallocate(h + 1, 1), 0x83);
  EXPECT_EQ(EmsDeallocate(h), 0);
  EXPECT_EQ(EmsDeallocate(h), 0x83);
  uint16_t free_pages, total;
  EmsGetPageCounts(free_pages, total);
  EXPECT_EQ(free_pages, 256);
}

TEST_F(EmsTest, HandlesRunOut) {
  // With 2000 pages the handles run out before the memory does; otherwise the loop would end with
  // 0x88.
  ConfigureEms({true, 2000, 0x40});
  int16_t h;
  int allocated = 0;
  uint8_t status;
  while ((status = EmsAllocate(1, h)) == 0) ++allocated;
  EXPECT_EQ(status, 0x85);
  EXPECT_GE(allocated, 64);
}

TEST_F(EmsTest, ReallocationKeepsThePagesThatStay) {
  int16_t h;
  ASSERT_EQ(EmsAllocate(1, h), 0);
  ASSERT_EQ(EmsMapPage(h, 0, 0), 0);
  EmsPageFrame()[100] = 42;
  ASSERT_EQ(EmsReallocate(h, 3), 0);
  // Page 2 takes the place of page 0 in the frame, so the 42 read later was really kept.
  ASSERT_EQ(EmsMapPage(h, 2, 0), 0);
  ASSERT_EQ(EmsMapPage(h, 0, 0), 0);
  EXPECT_EQ(EmsPageFrame()[100], 42);
  uint16_t free_pages, total;
  EmsGetPageCounts(free_pages, total);
  EXPECT_EQ(free_pages, 253);
  ASSERT_EQ(EmsReallocate(h, 1), 0);
  EXPECT_EQ(EmsMapPage(h, 2, 0), 0x8A);
  EmsGetPageCounts(free_pages, total);
  EXPECT_EQ(free_pages, 255);
  EXPECT_EQ(EmsReallocate(h, 300), 0x87);
  int16_t big;
  ASSERT_EQ(EmsAllocate(250, big), 0);
  // 1 + 250 pages are in use and 5 are free, but growing from 1 to 10 needs 9.
  EXPECT_EQ(EmsReallocate(h, 10), 0x88);
  EXPECT_EQ(EmsReallocate(h, 0), 0);  // version 4.0 may keep a handle without pages
}

TEST_F(EmsTest, Version32HasNoReallocation) {
  ConfigureEms({true, 64, 0x32});
  int16_t h;
  ASSERT_EQ(EmsAllocate(1, h), 0);
  EXPECT_EQ(EmsReallocate(h, 2), 0x84);
}

TEST_F(EmsTest, WithoutADriverNothingWorks) {
  ConfigureEms({false, 256, 0x40});
  EXPECT_FALSE(EmsDriverNamePresent());
  int16_t h;
  uint16_t free_pages, total;
  EXPECT_NE(EmsAllocate(1, h), 0);
  EXPECT_NE(EmsGetPageCounts(free_pages, total), 0);
}

TEST_F(EmsTest, ConfiguringAfreshForgetsEverything) {
  int16_t h;
  ASSERT_EQ(EmsAllocate(1, h), 0);
  EmsMapPage(h, 0, 0);
  ConfigureEms({true, 16, 0x40});
  EXPECT_EQ(EmsMapCount(), 0u);
  // The old handle died with the old configuration.
  EXPECT_EQ(EmsMapPage(h, 0, 0), 0x83);
  uint16_t free_pages, total;
  EmsGetPageCounts(free_pages, total);
  EXPECT_EQ(free_pages, 16);
  EXPECT_EQ(total, 16);
}

}  // namespace

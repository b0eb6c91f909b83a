/*
 * Checks the heap as an account: GetMem adds a block's size to HeapUsed, FreeMem takes it off, and
 * MaxAvail and MemAvail tell what remains of the set size. The fixture allows 1000 bytes above
 * what is already in use, so the tests count from base_. A request beyond the remainder is
 * run-time error 203, seen as a ProgramEnd exception or as RunForTest's result.
 */
#include "platform/pc/heap.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/pc/runtime.h"

namespace {

class HeapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = HeapUsed();
    SetHeapSize(base_ + 1000);
  }
  void TearDown() override { SetHeapSize(kDefaultHeapSize); }
  uint32_t base_ = 0;
};

TEST_F(HeapTest, BlocksAreCountedAgainstTheHeapSize) {
  EXPECT_EQ(MaxAvail(), 1000u);
  EXPECT_EQ(MemAvail(), 1000u);
  void* a = GetMem(400);
  std::memset(a, 0xAB, 400);
  void* b = GetMem(600);
  EXPECT_EQ(HeapUsed(), base_ + 1000);
  EXPECT_EQ(MaxAvail(), 0u);
  FreeMem(a, 400);
  EXPECT_EQ(MaxAvail(), 400u);
  EXPECT_EQ(MemAvail(), 400u);
  FreeMem(b, 600);
  EXPECT_EQ(HeapUsed(), base_);
  FreeMem(nullptr, 100);
  EXPECT_EQ(HeapUsed(), base_);
}

TEST_F(HeapTest, ABlockBeyondTheLargestFreeBlockIsRunTimeError203) {
  void* a = GetMem(600);
  try {
    GetMem(401);
    FAIL() << "no run-time error";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.code, 203);
    EXPECT_EQ(ExitCode, 203);
    EXPECT_NE(ErrorAddr, nullptr);
  }
  EXPECT_EQ(HeapUsed(), base_ + 600);  // the failed request took nothing
  FreeMem(a, 600);
  // Both are globals that outlast the catch, so they are cleared for the next test.
  ExitCode = 0;
  ErrorAddr = nullptr;
}

TEST_F(HeapTest, HeapOverflowEndsTheProgramWithItsCode) {
  static bool error_seen = false;
  InstallExitProc([] {
    error_seen = ErrorAddr != nullptr;
    ErrorAddr = nullptr;  // no report on standard output
  });
  EXPECT_EQ(RunForTest([] { GetMem(MaxAvail() + 1); }), 203);
  EXPECT_TRUE(error_seen);
}

TEST_F(HeapTest, ShrinkingTheHeapKeepsBlocksInUseCounted) {
  void* a = GetMem(500);
  SetHeapSize(base_ + 100);
  // With 500 bytes in use against 100 allowed, the unsigned remainder must stop at 0 and not wrap.
  EXPECT_EQ(MaxAvail(), 0u);
  EXPECT_EQ(HeapUsed(), base_ + 500);
  FreeMem(a, 500);
  EXPECT_EQ(MaxAvail(), 100u);
  // A block of no bytes still has an address and is freed like the others.
  void* empty = GetMem(0);
  EXPECT_NE(empty, nullptr);
  FreeMem(empty, 0);
}

}  // namespace

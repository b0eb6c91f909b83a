/*
 * Stores, counts, reads and clears keys in the keyboard buffer, checking that they come out in the
 * order they went in. The buffer outlives a test, so the fixture empties it before and after.
 */
#include "platform/pc/bios_keyboard.h"

#include <gtest/gtest.h>

namespace {

class BiosKeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override { BiosClearKeys(); }
  void TearDown() override { BiosClearKeys(); }
};

TEST_F(BiosKeyboardTest, HoldsFifteenKeysAndDropsTheSixteenth) {
  for (uint16_t i = 1; i <= kKeyBufferSize; ++i) EXPECT_TRUE(BiosStoreKey(0x1E00 + i));
  // The refused key must leave the fifteen already stored intact.
  EXPECT_FALSE(BiosStoreKey(0x011B));
  EXPECT_EQ(BiosKeyCount(), 15);
  for (uint16_t i = 1; i <= kKeyBufferSize; ++i) EXPECT_EQ(BiosReadKey(), 0x1E00 + i);
  EXPECT_EQ(BiosKeyCount(), 0);
  EXPECT_FALSE(BiosKeyWaiting());
}

TEST_F(BiosKeyboardTest, KeyWaitingDoesNotReadTheKey) {
  EXPECT_FALSE(KeyPressed());
  BiosStoreKey(0x1C0D);
  EXPECT_TRUE(BiosKeyWaiting());
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(BiosKeyCount(), 1);
  EXPECT_EQ(BiosReadKey(), 0x1C0D);
  EXPECT_FALSE(KeyPressed());
}

TEST_F(BiosKeyboardTest, TheRingKeepsOrderAcrossItsEnd) {
  // Eighty keys pass through, at most two waiting, so the ring wraps repeatedly without filling.
  for (int round = 0; round < 40; ++round) {
    ASSERT_TRUE(BiosStoreKey(static_cast<uint16_t>(round)));
    ASSERT_TRUE(BiosStoreKey(static_cast<uint16_t>(round + 1000)));
    EXPECT_EQ(BiosReadKey(), round);
    EXPECT_EQ(BiosReadKey(), round + 1000);
  }
  // Leaves a key waiting so that the clear has something to drop.
  BiosStoreKey(1);
  BiosClearKeys();
  EXPECT_EQ(BiosKeyCount(), 0);
}

}  // namespace

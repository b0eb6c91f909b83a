/*
 * Checks the generator's repeatability, its range and spread, and what steers it from outside: the
 * hook and the virtual clock. Seed and hook outlive a single test, so the fixture takes out the
 * hook and seeds with 1 before each one. Tests that compare draws seed again right before each
 * series.
 */
#include "platform/pc/random.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/pc/clock.h"

namespace {

class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRandomHook(nullptr);
    SetRandSeed(1);
  }
  void TearDown() override { SetRandomHook(nullptr); }
};

std::vector<int> Draws(int count, int n) {
  std::vector<int> v;
  for (int i = 0; i < count; ++i) v.push_back(Random(n));
  return v;
}

TEST_F(RandomTest, TheSameSeedGivesTheSameDraws) {
  SetRandSeed(42);
  const auto first = Draws(20, 1000);
  SetRandSeed(42);
  EXPECT_EQ(Draws(20, 1000), first);
  SetRandSeed(43);
  EXPECT_NE(Draws(20, 1000), first);
}

TEST_F(RandomTest, DrawsAreUniformInTheirRange) {
  constexpr int kBuckets = 10, kDraws = 100000;
  int counts[kBuckets] = {};
  for (int i = 0; i < kDraws; ++i) {
    const int r = Random(kBuckets);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, kBuckets);
    ++counts[r];
  }
  double chi2 = 0;
  // Each bucket should get 10000 draws; one with 10100 adds 100 * 100 / 10000 = 1 to the sum.
  for (int c : counts) chi2 += (c - kDraws / kBuckets) * (c - kDraws / kBuckets) / double(kDraws / kBuckets);
  EXPECT_LT(chi2, 27.9);  // p = 0.001 with 9 degrees of freedom
  for (int i = 0; i < 1000; ++i) {
    const double r = RandomReal();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
  }
}

TEST_F(RandomTest, EmptyRangesGiveZero) {
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-5), 0);
  EXPECT_EQ(Random(1), 0);
}

TEST_F(RandomTest, AHookReplacesTheIntegerDraws) {
  std::vector<int> asked;
  SetRandomHook([&](int n) {
    asked.push_back(n);
    return n - 1;
  });
  EXPECT_EQ(Random(4), 3);
  EXPECT_EQ(Random(600), 599);
  EXPECT_EQ(asked, (std::vector<int>{4, 600}));
  SetRandomHook(nullptr);
  SetRandSeed(7);
  const int a = Random(1000);
  SetRandSeed(7);
  EXPECT_EQ(Random(1000), a);
}

TEST_F(RandomTest, RandomizeSeedsFromTheVirtualClock) {
  UseVirtualClock(1000);
  Randomize();
  // With a range of 2^30, ten equal draws by chance are all but impossible, so the last comparison
  // really tells the two seeds apart.
  const auto first = Draws(10, 1 << 30);
  UseVirtualClock(1000);
  Randomize();
  EXPECT_EQ(Draws(10, 1 << 30), first);
  UseVirtualClock(2000);
  Randomize();
  EXPECT_NE(Draws(10, 1 << 30), first);
}

}  // namespace

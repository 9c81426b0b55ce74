/*
 * Checks a seeded generator that can be given draws in advance: queued values come out first, and
 * the seeded sequence then goes on as if nothing had been queued. Several tests run a second
 * source with the same seed beside the first, so a lost or extra draw shows as a mismatch. Draws
 * are compared exactly, since equal seeds have to give equal bits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/desktop/seeded_random_source.h"

namespace {

using platform::SeededRandomSource;

TEST(SeededRandomSourceTest, QueuedDrawsComeFirstThenTheGeneratorAsIfUntouched) {
  SeededRandomSource queued(42), plain(42);
  ASSERT_TRUE(queued.queue({0.5, 0.25}));
  ASSERT_TRUE(queued.queue({0.0}));  // appended, not replacing
  EXPECT_EQ(queued.next(), 0.5);
  EXPECT_EQ(queued.next(), 0.25);
  EXPECT_EQ(queued.next(), 0.0);
  EXPECT_EQ(queued.queued(), 0u);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(queued.next(), plain.next()) << "draw " << i;

  // Queued in the middle of a run, too.
  ASSERT_TRUE(queued.queue({0.75}));
  double afterQueue = plain.next();
  EXPECT_EQ(queued.next(), 0.75);
  EXPECT_EQ(queued.next(), afterQueue);
}

TEST(SeededRandomSourceTest, SameSeedSameDrawsOnEveryMachine) {
  SeededRandomSource a(7), b(7), c(8);
  bool differs = false;
  for (int i = 0; i < 50; ++i) {
    double x = a.next();
    EXPECT_EQ(x, b.next());
    differs |= x != c.next();
  }
  EXPECT_TRUE(differs);

  // Pinned to the standard's 64-bit Mersenne Twister, whose 10000th output for its default
  // seed is fixed by the C++ standard: a portable sequence, whatever the library.
  SeededRandomSource pinned(5489);
  for (int i = 0; i < 9999; ++i) pinned.next();
  // The top 53 bits scaled by 2^-53: the largest possible draw is 1 - 2^-53, so 1.0 is never
  // reached.
  EXPECT_EQ(pinned.next(), static_cast<double>(9981545732273789042ull >> 11) * 0x1.0p-53);
}

TEST(SeededRandomSourceTest, DrawsAreUniformInTheHalfOpenUnitRange) {
  SeededRandomSource r(1);
  constexpr int kDraws = 200000, kBins = 10;
  int bins[kBins] = {};
  double sum = 0;
  for (int i = 0; i < kDraws; ++i) {
    double x = r.next();
    ASSERT_GE(x, 0.0);
    ASSERT_LT(x, 1.0);
    sum += x;
    // The range checks above keep the index inside the array: x = 0.37 lands in bin 3.
    ++bins[static_cast<int>(x * kBins)];
  }
  EXPECT_NEAR(sum / kDraws, 0.5, 0.005);
  for (int b : bins) EXPECT_NEAR(b, kDraws / kBins, kDraws / kBins * 0.05);
}

TEST(SeededRandomSourceTest, RefusesDrawsOutsideTheRangeAndQueuesNoneOfThem) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double justBelowOne = std::nextafter(1.0, 0.0);
  // The first batch opens with a valid 0.2, so it shows that one bad value refuses the whole
  // batch. NaN fails every ordered comparison, so it slips past a check that only looks for values
  // below 0 or from 1 up.
  for (const std::vector<double>& bad :
       {std::vector<double>{0.2, 1.0}, {-0.1}, {nan}, {0.5, std::numeric_limits<double>::infinity()}}) {
    SeededRandomSource r(3), plain(3);
    EXPECT_FALSE(r.queue(bad));
    EXPECT_EQ(r.queued(), 0u);
    EXPECT_EQ(r.next(), plain.next());
  }
  SeededRandomSource r(3);
  EXPECT_TRUE(r.queue({0.0, justBelowOne}));
  EXPECT_EQ(r.next(), 0.0);
  EXPECT_EQ(r.next(), justBelowOne);
}

}  // namespace

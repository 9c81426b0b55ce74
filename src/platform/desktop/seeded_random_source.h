#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "platform/random_source.h"

namespace platform {

// A seeded generator that gives the same draws for the same seed on every machine, in front of
// which tests and scripts can queue draws of their own: queued draws come first, in order,
// then the generator goes on where it was.
class SeededRandomSource final : public RandomSource {
 public:
  explicit SeededRandomSource(std::uint64_t seed) : gen_(seed) {}

  double next() override;

  // Queues draws after those already queued. False, and nothing queued, when any draw is
  // outside [0, 1) (NaN included).
  bool queue(const std::vector<double>& draws);
  std::size_t queued() const { return queued_.size(); }

  // A seed for runs that were given none.
  static std::uint64_t freshSeed();

 private:
  std::mt19937_64 gen_;
  std::deque<double> queued_;
};

}  // namespace platform

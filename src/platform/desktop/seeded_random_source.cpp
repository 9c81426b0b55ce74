#include "platform/desktop/seeded_random_source.h"

namespace platform {

double SeededRandomSource::next() {
  if (!queued_.empty()) {
    double d = queued_.front();
    queued_.pop_front();
    return d;
  }
  // The top 53 bits scaled by 2^-53: exactly uniform on the doubles' grid, never 1, and the
  // same everywhere (std::uniform_real_distribution is neither portable nor always below 1).
  return static_cast<double>(gen_() >> 11) * 0x1.0p-53;
}

bool SeededRandomSource::queue(const std::vector<double>& draws) {
  for (double d : draws)
    if (!(d >= 0.0 && d < 1.0)) return false;
  queued_.insert(queued_.end(), draws.begin(), draws.end());
  return true;
}

std::uint64_t SeededRandomSource::freshSeed() {
  std::random_device rd;
  return (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
}

}  // namespace platform

/*
 * Measures milliseconds elapsed since each clock's construction, unaffected by changes to the
 * system time.
 */
#include "engine/clock.h"

#include <chrono>

namespace engine {

namespace {
std::int64_t steadyMs() {
  using namespace std::chrono;
  // The cast truncates: 1.9 ms gives 1.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

SteadyClock::SteadyClock() : start_(steadyMs()) {}

std::int64_t SteadyClock::nowMs() const { return steadyMs() - start_; }

}  // namespace engine

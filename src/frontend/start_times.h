#pragma once

#include <chrono>

namespace frontend {

// When each step of the start was done, for the --debug line before the first present (the
// start-up measurement reads it: tools/startup/measure_startup.py --phases).
struct StartTimes {
  using Clock = std::chrono::steady_clock;
  Clock::time_point begun = Clock::now(), artLoaded, appBuilt, frameDrawn, windowOpen;

  // The --debug line, written at `presenting` (the first present).
  void print(Clock::time_point presenting) const;
};

}  // namespace frontend

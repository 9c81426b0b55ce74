/*
 * Prints the start-up timings as one line on standard error, each step in milliseconds since
 * `begun`.
 */
#include "frontend/start_times.h"

#include <cstdio>

namespace frontend {

void StartTimes::print(Clock::time_point presenting) const {
  // With `begun` at 5000 ms and a step at 5012.5 ms on the clock, this gives 12.5.
  auto ms = [this](Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(t - begun).count();
  };
  std::fprintf(stderr,
               "dollmaker: start: window open %.1f ms, art loaded %.1f ms, app built %.1f ms, "
               "first frame drawn %.1f ms, presenting %.1f ms (from %.3f ms of the monotonic "
               "clock)\n",
               ms(windowOpen), ms(artLoaded), ms(appBuilt), ms(frameDrawn), ms(presenting),
               std::chrono::duration<double, std::milli>(begun.time_since_epoch()).count());
  std::fflush(stderr);
}

}  // namespace frontend

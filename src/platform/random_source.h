#pragma once

namespace platform {

// Uniform draws in [0, 1).
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual double next() = 0;
};

}  // namespace platform

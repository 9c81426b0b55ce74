#pragma once

#include <cstdint>

namespace engine {

// Milliseconds since some fixed start. Real in the window, virtual in tests and headless runs.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t nowMs() const = 0;
};

class SteadyClock final : public Clock {
 public:
  SteadyClock();
  std::int64_t nowMs() const override;

 private:
  std::int64_t start_;
};

// Moves only when told to; EventLoop::advanceBy moves it event by event.
class VirtualClock final : public Clock {
 public:
  std::int64_t nowMs() const override { return now_; }
  void set(std::int64_t t) { now_ = t; }

 private:
  std::int64_t now_ = 0;
};

}  // namespace engine

#include "engine/display_ticker.h"

namespace engine {

DisplayTicker::DisplayTicker(EventLoop& loop)
    : loop_(loop), self_(std::make_shared<DisplayTicker*>(this)) {}

DisplayTicker::~DisplayTicker() = default;

void DisplayTicker::start() {
  if (running_) return;
  running_ = true;
  ++generation_;
  startMs_ = loop_.nowMs();
  count_ = 0;
  scheduleNext();
}

void DisplayTicker::stop() {
  if (!running_) return;
  running_ = false;
  ++generation_;
}

void DisplayTicker::scheduleNext() {
  const std::int64_t k = count_ + 1;
  const std::int64_t due = startMs_ + (k * 1000 + kPerSecond - 1) / kPerSecond;
  std::weak_ptr<DisplayTicker*> weak = self_;
  loop_.postAt(due, [weak, gen = generation_] {
    if (auto self = weak.lock()) (*self)->fire(gen);
  });
}

void DisplayTicker::fire(std::uint64_t generation) {
  if (!running_ || generation != generation_) return;
  ++count_;
  // The next tick is queued before the handlers run, so a handler that stops the ticker
  // cancels it.
  scheduleNext();
  ticks_.run();
}

}  // namespace engine

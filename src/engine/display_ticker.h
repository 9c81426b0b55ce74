#pragma once

#include <cstdint>
#include <memory>

#include "engine/event_loop.h"
#include "engine/handler_list.h"

namespace engine {

// The display's ticks: 60 a second on the loop's clock while started (the window presents a
// frame after each; headless they follow the virtual clock). Tick k after start() is due at
// start + ceil(k * 1000 / 60) ms, so every second of the clock holds exactly 60 of them and
// late ticks keep their phase, as a Timer's do.
class DisplayTicker {
 public:
  static constexpr int kPerSecond = 60;

  explicit DisplayTicker(EventLoop& loop);
  ~DisplayTicker();
  DisplayTicker(const DisplayTicker&) = delete;
  DisplayTicker& operator=(const DisplayTicker&) = delete;

  // Starting a running ticker changes nothing.
  void start();
  void stop();
  bool running() const { return running_; }
  HandlerList<>& ticks() { return ticks_; }

 private:
  void scheduleNext();
  void fire(std::uint64_t generation);

  EventLoop& loop_;
  // Queued ticks hold this weakly: once the ticker is gone they do nothing.
  std::shared_ptr<DisplayTicker*> self_;
  std::uint64_t generation_ = 0;  // a stop leaves stale ticks in the queue; they check this
  std::int64_t startMs_ = 0;
  std::int64_t count_ = 0;
  bool running_ = false;
  HandlerList<> ticks_;
};

}  // namespace engine

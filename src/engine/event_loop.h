#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "engine/clock.h"
#include "engine/handler_list.h"

namespace engine {

class Timer;

// The app's one queue. Input, resizes, timer ticks and service answers are events; each runs
// to its end before the next starts, and the end-of-event handlers run after each one (the
// stage destroys the nodes dropped during the event there).
class EventLoop {
 public:
  explicit EventLoop(Clock& clock);
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  Clock& clock() { return clock_; }
  std::int64_t nowMs() const { return clock_.nowMs(); }

  // Queues fn to run as soon as possible (after what is already due).
  void post(std::function<void()> fn) { postAt(nowMs(), std::move(fn)); }
  // Queues fn to run once the clock reaches whenMs.
  void postAt(std::int64_t whenMs, std::function<void()> fn);

  // The one way in from another thread (a finished child process, a worker): fn runs on the
  // loop's own thread, as an event of its own, at the next runDue() or advanceBy(). The wake-up
  // (set by whoever sleeps between events, such as the window) interrupts that sleep.
  void postFromAnyThread(std::function<void()> fn);
  void setWakeUp(std::function<void()> wake);

  // Runs fn as one event: the end-of-event handlers follow it.
  void dispatch(const std::function<void()>& fn);

  // Runs, in time order, every queued event and timer tick due at the current time.
  void runDue();
  // Virtual clocks only: moves the clock forward to now + ms, stopping at each due event or
  // tick in time order to run it at its own time.
  void advanceBy(std::int64_t ms);
  // The time of the next queued event or tick, if any.
  std::optional<std::int64_t> nextDueMs() const;

  HandlerList<>& endOfEvent() { return endOfEvent_; }
  // True while an event (dispatch) is running.
  bool dispatching() const { return depth_ > 0; }

 private:
  friend class Timer;
  struct Due {
    std::int64_t when;
    std::uint64_t seq;  // keeps equal times in the order they were queued
    bool operator<(const Due& o) const { return when != o.when ? when < o.when : seq < o.seq; }
  };
  struct Item {
    std::function<void()> fn;
    Timer* timer = nullptr;
  };
  Due schedule(std::int64_t when, Item item);
  // Moves what other threads posted into the queue, due now.
  void takeForeignPosts();
  void cancel(const Due& d) { queue_.erase(d); }
  bool runNext(std::int64_t limit);
  void runEntry(std::map<Due, Item>::iterator it);

  Clock& clock_;
  std::map<Due, Item> queue_;
  std::uint64_t seq_ = 0;
  HandlerList<> endOfEvent_;
  int depth_ = 0;
  mutable std::mutex foreignMutex_;
  std::vector<std::function<void()>> foreign_;
  std::function<void()> wake_;
};

// A repeating timer. start() on a running timer changes nothing; ticks keep their phase: each
// is due one interval after the previous one was due, however late it ran.
class Timer {
 public:
  Timer(EventLoop& loop, std::int64_t intervalMs);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void start();
  void stop();
  bool running() const { return running_; }
  std::int64_t intervalMs() const { return interval_; }
  HandlerList<>& ticks() { return ticks_; }

 private:
  friend class EventLoop;
  void fire();

  EventLoop& loop_;
  std::int64_t interval_;
  bool running_ = false;
  EventLoop::Due due_{};
  HandlerList<> ticks_;
};

}  // namespace engine

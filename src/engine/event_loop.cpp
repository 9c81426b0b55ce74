#include "engine/event_loop.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

EventLoop::EventLoop(Clock& clock) : clock_(clock) {}

void EventLoop::postAt(std::int64_t whenMs, std::function<void()> fn) {
  if (!fn) return;
  schedule(whenMs, Item{std::move(fn), nullptr});
}

EventLoop::Due EventLoop::schedule(std::int64_t when, Item item) {
  Due d{when, seq_++};
  queue_.emplace(d, std::move(item));
  return d;
}

void EventLoop::postFromAnyThread(std::function<void()> fn) {
  if (!fn) return;
  std::function<void()> wake;
  {
    std::lock_guard<std::mutex> lock(inboxMutex_);
    inbox_.push_back(std::move(fn));
    wake = wakeUp_;
  }
  if (wake) wake();
}

void EventLoop::setWakeUp(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(inboxMutex_);
  wakeUp_ = std::move(fn);
}

void EventLoop::takeInbox() {
  std::vector<std::function<void()>> arrived;
  {
    std::lock_guard<std::mutex> lock(inboxMutex_);
    arrived.swap(inbox_);
  }
  for (auto& fn : arrived) schedule(nowMs(), Item{std::move(fn), nullptr});
}

void EventLoop::dispatch(const std::function<void()>& fn) {
  ++depth_;
  try {
    if (fn) fn();
  } catch (...) {
    // Still end the event, so nodes dropped before the throw do not linger.
    if (--depth_ == 0) endOfEvent_.run();
    throw;
  }
  if (--depth_ == 0) endOfEvent_.run();
}

bool EventLoop::runNext(std::int64_t limit) {
  if (queue_.empty() || queue_.begin()->first.when > limit) return false;
  runEntry(queue_.begin());
  return true;
}

void EventLoop::runEntry(std::map<Due, Item>::iterator it) {
  Item item = std::move(it->second);
  // Off the queue before it runs: a timer that stops itself in its tick finds nothing stale.
  queue_.erase(it);
  if (item.timer) {
    Timer* t = item.timer;
    dispatch([t] { t->fire(); });
  } else {
    dispatch(item.fn);
  }
}

void EventLoop::runDue() {
  // Only what was queued before this call: an event that re-posts itself for "now" (or a tick
  // late by several intervals) waits for the next call instead of spinning here.
  takeInbox();
  const std::int64_t now = nowMs();
  const std::uint64_t firstNew = seq_;
  for (;;) {
    auto it = queue_.begin();
    while (it != queue_.end() && it->first.when <= now && it->first.seq >= firstNew) ++it;
    if (it == queue_.end() || it->first.when > now) return;
    runEntry(it);
  }
}

void EventLoop::advanceBy(std::int64_t ms) {
  auto* virt = dynamic_cast<VirtualClock*>(&clock_);
  if (!virt) throw std::logic_error("EventLoop::advanceBy needs a VirtualClock");
  if (ms < 0) throw std::invalid_argument("EventLoop::advanceBy: negative duration");
  const std::int64_t target = virt->nowMs() + ms;
  takeInbox();
  while (!queue_.empty()) {
    std::int64_t when = queue_.begin()->first.when;
    if (when > target) break;
    // Overdue items run at the current time; the clock never goes back.
    if (when > virt->nowMs()) virt->set(when);
    runNext(target);
  }
  virt->set(target);
}

std::optional<std::int64_t> EventLoop::nextDueMs() const {
  {
    std::lock_guard<std::mutex> lock(inboxMutex_);
    if (!inbox_.empty()) return nowMs();
  }
  if (queue_.empty()) return std::nullopt;
  return queue_.begin()->first.when;
}

// --- Timer ---

Timer::Timer(EventLoop& loop, std::int64_t intervalMs)
    : loop_(loop), interval_(std::max<std::int64_t>(1, intervalMs)) {}  // 0 would spin forever

Timer::~Timer() { stop(); }

void Timer::start() {
  if (running_) return;
  running_ = true;
  due_ = loop_.schedule(loop_.nowMs() + interval_, EventLoop::Item{{}, this});
}

void Timer::stop() {
  if (!running_) return;
  loop_.cancel(due_);
  running_ = false;
}

void Timer::fire() {
  // Queue the next tick before the handlers run, from the previous due time so the rhythm
  // does not drift; a handler that stops the timer then cancels it.
  due_ = loop_.schedule(due_.when + interval_, EventLoop::Item{{}, this});
  ticks_.run();
}

}  // namespace engine

#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/worker_pool.h"

namespace engine {

// Tasks of one owner on the pool, in the order posted, one at a time: for work that must stay
// in order (files written one after the other) without a thread of its own. Between two tasks
// the pool thread is given back, so a long queue does not hold one while a frame waits.
class Strand {
 public:
  explicit Strand(WorkerPool& pool = WorkerPool::shared());
  // Waits for the tasks posted: what was handed over is done.
  ~Strand();
  Strand(const Strand&) = delete;
  Strand& operator=(const Strand&) = delete;

  void post(std::function<void()> task);
  // Blocks until every task posted so far has run. Not from one of this strand's tasks.
  void wait();

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable idle;
    std::deque<std::function<void()>> tasks;
    bool running = false;  // a task of this strand is posted or running
  };
  static void runOne(WorkerPool& pool, const std::shared_ptr<State>& state);

  WorkerPool& pool_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine

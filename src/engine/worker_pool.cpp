#include "engine/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <system_error>

namespace engine {

unsigned coreCount() {
  static const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return cores;
}

struct WorkerPool::Batch {
  const std::function<void(std::size_t)>* work = nullptr;
  std::size_t parts = 0;
  std::atomic<std::size_t> next{0};
  std::mutex mutex;
  std::condition_variable done;
  std::size_t finished = 0;  // under mutex
  std::exception_ptr error;  // the first, under mutex
};

WorkerPool& WorkerPool::shared() {
  // Never destroyed: parts may still be run from threads of their own at exit.
  static auto* pool = new WorkerPool(std::min(coreCount() - 1, 7u));
  return *pool;
}

WorkerPool::WorkerPool(unsigned threads) {
  threads_.reserve(threads);
  for (unsigned i = 0; i < threads; ++i) {
    try {
      threads_.emplace_back([this] { loop(); });
    } catch (const std::system_error&) {
      break;  // the callers do the parts themselves
    }
  }
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  for (std::thread& t : threads_) t.join();
}

// Parts are claimed one at a time until none is left. Whoever finds none left drops out: a
// batch's entry met in the queue after its parts are taken costs nothing.
void WorkerPool::helpWith(Batch& batch, bool ours) {
  for (std::size_t i; (i = batch.next.fetch_add(1)) < batch.parts;) {
    std::exception_ptr error;
    try {
      (*batch.work)(i);
    } catch (...) {
      error = std::current_exception();
    }
    {
      std::lock_guard<std::mutex> lock(batch.mutex);
      if (error && !batch.error) batch.error = error;
      if (++batch.finished == batch.parts) batch.done.notify_all();
    }
    if (ours) runDueTimed();
  }
}

void WorkerPool::waitForWork(std::unique_lock<std::mutex>& lock) {
  for (;;) {
    const auto now = std::chrono::steady_clock::now();
    std::size_t due = 0;
    // Before what was posted: a timed task is short and already waited its time.
    for (; !timed_.empty() && timed_.begin()->first <= now; ++due) {
      posted_.push_front(std::move(timed_.begin()->second));
      timed_.erase(timed_.begin());
    }
    if (due > 0) noteSoonest();
    // The others may sleep without a time: this thread takes one, they take the rest.
    if (due > 1) ready_.notify_all();
    if (stopping_ || !queue_.empty() || !posted_.empty()) return;
    if (timed_.empty()) {
      ready_.wait(lock);
    } else {
      // A copy: the task may be taken by another thread while this one waits.
      const auto until = timed_.begin()->first;
      ready_.wait_until(lock, until);
    }
  }
}

void WorkerPool::loop() {
  for (;;) {
    std::shared_ptr<Batch> batch;
    std::function<void()> task;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      waitForWork(lock);
      if (!queue_.empty()) {
        batch = std::move(queue_.front());
        queue_.pop_front();
      } else if (!posted_.empty() && !stopping_) {
        task = std::move(posted_.front());
        posted_.pop_front();
      } else {
        return;
      }
    }
    if (batch) {
      helpWith(*batch, true);
    } else {
      try {
        task();
      } catch (...) {
        // A posted task reports its own failures; the thread goes on.
      }
    }
  }
}

void WorkerPool::post(std::function<void()> task) {
  if (threads_.empty()) {
    task();  // no threads to be had: done here, at once
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    posted_.push_back(std::move(task));
  }
  ready_.notify_one();
}

void WorkerPool::postAt(std::chrono::steady_clock::time_point when, std::function<void()> task) {
  if (threads_.empty()) {
    task();
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    timed_.emplace(when, std::move(task));
    noteSoonest();
  }
  // One idle thread looks again at the soonest time; busy ones do when they come back.
  ready_.notify_one();
}

void WorkerPool::noteSoonest() {
  soonest_.store(timed_.empty() ? INT64_MAX : timed_.begin()->first.time_since_epoch().count(),
                 std::memory_order_relaxed);
}

void WorkerPool::runDueTimed() {
  const auto now = std::chrono::steady_clock::now();
  if (now.time_since_epoch().count() < soonest_.load(std::memory_order_relaxed)) return;
  std::vector<std::function<void()>> due;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (; !timed_.empty() && timed_.begin()->first <= now; timed_.erase(timed_.begin()))
      due.push_back(std::move(timed_.begin()->second));
    noteSoonest();
  }
  for (auto& task : due) {
    try {
      task();
    } catch (...) {
      // As in loop(): a task reports its own failures.
    }
  }
}

void WorkerPool::run(std::size_t parts, const std::function<void(std::size_t)>& work) {
  if (parts == 0) return;
  const std::size_t helpers = std::min<std::size_t>(parts - 1, threads_.size());
  if (helpers == 0) {
    for (std::size_t i = 0; i < parts; ++i) work(i);
    return;
  }
  auto batch = std::make_shared<Batch>();
  batch->work = &work;
  batch->parts = parts;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::size_t k = 0; k < helpers; ++k) queue_.push_back(batch);
  }
  for (std::size_t k = 0; k < helpers; ++k) ready_.notify_one();
  helpWith(*batch, false);
  std::unique_lock<std::mutex> lock(batch->mutex);
  batch->done.wait(lock, [&] { return batch->finished == batch->parts; });
  if (batch->error) std::rethrow_exception(batch->error);
}

}  // namespace engine

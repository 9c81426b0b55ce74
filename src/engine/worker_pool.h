#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// The machine's cores, asked once: the C library reads a file for it at every call.
unsigned coreCount();

// Threads kept for work cut in parts, so that a frame's bands do not start and end threads of
// their own each time (three of them cost about 150 us, more than a small frame's composite).
// All of the app's work off the loop runs here (misses, drawing ahead, parsing, packing,
// writing files, unmapping): the process's threads are the loop's, these, and the few that
// must block on something else (stdin, a child process).
class WorkerPool {
 public:
  // The one the app shares: a thread for every core but one, at most seven (nobody cuts work in
  // more than eight parts), started on first use and kept until the process ends.
  static WorkerPool& shared();

  explicit WorkerPool(unsigned threads);
  // Ends the threads once the parts they hold are done.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // work(i) for every i in [0, parts), side by side, each once, on at most `parts` threads: the
  // calling thread takes parts too, and any part no pool thread has taken yet. Returns when all
  // are done; a part's exception comes out here then (the first one). A part may run parts of
  // its own: whatever the pool is busy with, the caller does what nobody has taken.
  void run(std::size_t parts, const std::function<void(std::size_t)>& work);
  // `task` on a pool thread once one is free, in the order posted; returns at once. For work
  // that goes on beside the frames (drawing ahead for a zoom): the poster waits for it by its
  // own means, and must not post work that waits for a part of run() to be taken by the pool.
  void post(std::function<void()> task);
  // `task` posted once `when` has come (a write gathered over a moment, memory let go once
  // idle): no thread sleeps for it. Without pool threads it runs here, at once.
  void postAt(std::chrono::steady_clock::time_point when, std::function<void()> task);
  // Runs here the timed tasks whose time has come, if any: called on pool threads between the
  // parts of run() and of a long posted task (drawing ahead takes every pool thread for a while),
  // so they do not wait for it. Costs a clock read when none is due.
  void runDueTimed();
  // The threads the pool runs on (for a test that no other thread works).
  std::size_t threadCount() const { return threads_.size(); }

 private:
  struct Batch;
  // On a pool thread (`ours`), the timed tasks due run between two parts; never on the caller's
  // thread, which is often the loop's, in a tap.
  void helpWith(Batch& batch, bool ours);
  void loop();
  // Waits for work; moves the timed tasks whose time has come to the posted ones.
  void waitForWork(std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::shared_ptr<Batch>> queue_;  // one entry per pool thread wanted
  std::deque<std::function<void()>> posted_;  // after the batches: a frame's parts go first
  std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> timed_;
  // The soonest timed task's time (steady clock ticks), for runDueTimed() to look at unlocked.
  std::atomic<std::int64_t> soonest_{INT64_MAX};
  void noteSoonest();  // under mutex_
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace engine

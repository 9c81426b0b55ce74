/*
 * One job on the shared pool builds the host and draws a frame. Setting done_ last, under the
 * mutex, publishes its results. Read built_, failure_ and the times only after join().
 */
#include "frontend/app_builder.h"

#include <iostream>
#include <string>
#include <utility>

#include "engine/worker_pool.h"
#include "frontend/script.h"

namespace frontend {

AppBuilder::AppBuilder(const Options& options, StartTimes& times) {
  engine::WorkerPool::shared().post([this, &options, &times] {
    build(options, times);
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
    // Notified under the lock, so a destructor waiting in join() cannot destroy ended_ during this
    // call.
    ended_.notify_all();
  });
}
AppBuilder::~AppBuilder() { join(); }

std::unique_ptr<AppHost> AppBuilder::take() {
  join();
  if (failure_) std::rethrow_exception(failure_);
  // Moved out, so a second call returns null.
  return std::move(built_);
}
void AppBuilder::join() {
  std::unique_lock<std::mutex> lock(mutex_);
  ended_.wait(lock, [this] { return done_; });
}

void AppBuilder::build(const Options& options, StartTimes& times) {
  try {
    auto h = std::make_unique<AppHost>(options, std::make_unique<engine::SteadyClock>());
    times.artLoaded = StartTimes::Clock::now();
    if (options.script)
      h->setLogListener([](const std::string& line) {
        std::cout << "{\"log\":" << jsonString(line) << "}\n" << std::flush;
      });
    h->start();
    times.appBuilt = StartTimes::Clock::now();
    h->frame();
    times.frameDrawn = StartTimes::Clock::now();
    built_ = std::move(h);
  } catch (...) {
    // Kept for take(); done_ is still set after a throw, so join() returns.
    failure_ = std::current_exception();
  }
}

}  // namespace frontend

#include "engine/strand.h"

#include <utility>

namespace engine {

Strand::Strand(WorkerPool& pool) : pool_(pool) {}

Strand::~Strand() { wait(); }

void Strand::post(std::function<void()> task) {
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->tasks.push_back(std::move(task));
    if (state_->running) return;
    state_->running = true;
  }
  pool_.post([&pool = pool_, state = state_] { runOne(pool, state); });
}

// The state is shared with the task: the last notify may come after the owner is gone.
void Strand::runOne(WorkerPool& pool, const std::shared_ptr<State>& state) {
  std::function<void()> task;
  {
    std::lock_guard<std::mutex> lock(state->mutex);
    task = std::move(state->tasks.front());
    state->tasks.pop_front();
  }
  try {
    task();
  } catch (...) {
    // A task reports its own failures; the next one still runs.
  }
  {
    std::lock_guard<std::mutex> lock(state->mutex);
    if (state->tasks.empty()) {
      state->running = false;
      state->idle.notify_all();
      return;
    }
  }
  pool.post([&pool, state] { runOne(pool, state); });
}

void Strand::wait() {
  std::unique_lock<std::mutex> lock(state_->mutex);
  state_->idle.wait(lock, [this] { return !state_->running; });
}

}  // namespace engine

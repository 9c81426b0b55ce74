#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/debug_log.h"
#include "platform/kept_doll.h"

namespace platform {

// The last doll as one file in the data folder, replaced atomically (written beside it, synced,
// renamed over it) on the app's worker pool, so a tap never waits for the disk. A step is written
// at once; the steps that follow within the next kCoalesceMs are written once, the newest, at
// the end of that time. So a burst of taps costs a few writes, and a crash loses at most the
// steps of the last kCoalesceMs. The wait is a timed task of the pool: no thread sleeps in it.
class DesktopKeptDoll final : public KeptDoll {
 public:
  static constexpr const char* kFileName = "lastdoll.json";
  static constexpr int kCoalesceMs = 300;

  DesktopKeptDoll(const std::string& folder, DebugLog& log);
  // Writes what is still waiting, here and now.
  ~DesktopKeptDoll() override;
  DesktopKeptDoll(const DesktopKeptDoll&) = delete;
  DesktopKeptDoll& operator=(const DesktopKeptDoll&) = delete;

  const std::optional<std::string>& lastRun() const override { return lastRun_; }
  void keep(std::string record) override;
  void flush() override;
  // How many times the file was written (for measuring the coalescing).
  std::uint64_t writes() const;

 private:
  // What the pool's tasks share with the owner: a task still timed when the owner goes finds
  // nothing waiting and ends.
  struct State {
    std::string file;
    std::mutex mutex;
    std::condition_variable done;
    std::optional<std::string> pending;
    std::string failed;  // the last failure, said on the next step
    bool writing = false, timed = false;
    std::chrono::steady_clock::time_point quietUntil;  // the next write waits for it
    std::uint64_t writes = 0;
  };
  // Posts the write of what waits, at the end of the quiet time. Called under the lock, which
  // it lets go while posting: a pool without threads runs the task at once.
  static void schedule(const std::shared_ptr<State>& s, std::unique_lock<std::mutex>& lock);
  // Writes what waits, unless another write is under way (it schedules the next itself).
  static void writeWaiting(const std::shared_ptr<State>& s, std::unique_lock<std::mutex>& lock);
  // Why the file could not be written; empty when it was.
  static std::string write(const std::string& file, const std::string& record);

  DebugLog& log_;
  std::optional<std::string> lastRun_;
  std::shared_ptr<State> state_;
};

}  // namespace platform

#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/debug_log.h"
#include "platform/kept_doll.h"

namespace platform {

// The last doll as one file in the data folder, replaced atomically (written beside it, synced,
// renamed over it) by a thread of its own, so a tap never waits for the disk. A step is written
// at once; the steps that follow within the next kCoalesceMs are written once, the newest, at
// the end of that time. So a burst of taps costs a few writes, and a crash loses at most the
// steps of the last kCoalesceMs.
class DesktopKeptDoll final : public KeptDoll {
 public:
  static constexpr const char* kFileName = "lastdoll.json";
  static constexpr int kCoalesceMs = 300;

  DesktopKeptDoll(const std::string& folder, DebugLog& log);
  // Writes what is still waiting, then stops the thread.
  ~DesktopKeptDoll() override;
  DesktopKeptDoll(const DesktopKeptDoll&) = delete;
  DesktopKeptDoll& operator=(const DesktopKeptDoll&) = delete;

  const std::optional<std::string>& lastRun() const override { return lastRun_; }
  void keep(std::string record) override;
  void flush() override;
  // How many times the file was written (for measuring the coalescing).
  std::uint64_t writes() const;

 private:
  void run();
  // Why the file could not be written; empty when it was.
  std::string write(const std::string& record) const;

  std::string file_;
  DebugLog& log_;
  std::optional<std::string> lastRun_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::optional<std::string> pending_;
  std::string failed_;  // the thread's last failure, said on the next step
  bool writing_ = false, flushing_ = false, stop_ = false;
  std::uint64_t writes_ = 0;
  std::thread thread_;  // last: it starts once everything above is set
};

}  // namespace platform

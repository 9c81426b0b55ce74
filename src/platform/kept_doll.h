#pragma once

#include <optional>
#include <string>

namespace platform {

// The doll's last step, kept on disk so that a close, a crash or a kill loses nothing: the
// app hands over each step's record; the next run reads what the last one kept.
class KeptDoll {
 public:
  virtual ~KeptDoll() = default;
  // The record the last run kept, as read when this run started; nothing when none was kept
  // or it could not be read.
  virtual const std::optional<std::string>& lastRun() const = 0;
  // Keeps `record` as the last step. Never waits for the disk: steps that come close together
  // are written once, the newest.
  virtual void keep(std::string record) = 0;
  // Waits until the newest record given is written (or has failed).
  virtual void flush() = 0;
};

// Kept in memory only (tests).
class MemoryKeptDoll final : public KeptDoll {
 public:
  explicit MemoryKeptDoll(std::optional<std::string> last = {}) : last_(std::move(last)) {}
  const std::optional<std::string>& lastRun() const override { return last_; }
  void keep(std::string record) override { kept_ = std::move(record); }
  void flush() override {}
  const std::optional<std::string>& kept() const { return kept_; }

 private:
  std::optional<std::string> last_, kept_;
};

}  // namespace platform

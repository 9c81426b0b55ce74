#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "frontend/script.h"

namespace frontend {

// Reads a script one command at a time, as its lines arrive: a pipe works as a live feed,
// and memory stays bounded whatever comes in (a line holds at most kMaxLineBytes bytes).
class ScriptReader {
 public:
  static constexpr std::size_t kMaxLineBytes = std::size_t{64} * 1024;

  // Opens the script the options name (a file, or "-" for standard input). When it cannot be
  // opened, prints one line to standard error and returns nothing: the caller exits with 2.
  static std::unique_ptr<ScriptReader> open(const std::string& path);
  // Reads `fd` (closed at the end when `owned`).
  ScriptReader(int fd, bool owned);
  ~ScriptReader();
  ScriptReader(const ScriptReader&) = delete;
  ScriptReader& operator=(const ScriptReader&) = delete;

  // The next command, or nothing at the end of the script (or once stopped). Blocks until a
  // whole line is there. Throws ScriptError for a line that is too long or a failed read.
  std::optional<ScriptCommand> next();
  // From any thread: a next() waiting for input returns nothing at once.
  void stop();

 private:
  bool fill();  // reads more; false at the end or once stopped

  int fd_;
  bool owned_;
  int stopPipe_[2] = {-1, -1};
  std::unique_ptr<char[]> buf_;
  std::size_t start_ = 0, end_ = 0;
  bool eof_ = false;
  int line_ = 0;
};

// The window's script: read on a thread of its own, so the window never waits for input.
// Holds a few commands at most; the reader waits while they are not taken.
class ScriptFeed {
 public:
  // `arrived` runs on the reading thread whenever there is something to take.
  ScriptFeed(std::unique_ptr<ScriptReader> reader, std::function<void()> arrived);
  ~ScriptFeed();

  // The next command read, if one is there.
  std::optional<ScriptCommand> take();
  // True once the script has ended and every command was taken.
  bool finished();
  // The error that ended the reading, once every command before it was taken.
  std::optional<ScriptError> error();

 private:
  static constexpr std::size_t kHeld = 64;
  void read();

  std::unique_ptr<ScriptReader> reader_;
  std::function<void()> arrived_;
  std::mutex mutex_;
  std::condition_variable room_;
  std::deque<ScriptCommand> held_;
  bool ended_ = false, quit_ = false;
  std::optional<ScriptError> error_;
  // A thread of its own, not the pool's: it blocks in a read of the script (stdin) for as long
  // as the writer keeps it open.
  std::thread thread_;
};

}  // namespace frontend

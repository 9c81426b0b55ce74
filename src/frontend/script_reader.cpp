/*
 * Turns the bytes of a script, from a file or standard input, into commands, and can pass them
 * from a reading thread to another one. The reader fills a buffer of one line through poll and
 * read, cuts it at newlines and gives each line to parseLine. The feed's thread calls next() in a
 * loop and queues the results, which take() hands out in order. The queue, the end flag and the
 * error share one mutex, while the reader's buffer belongs to the reading thread alone.
 */
#include "frontend/script_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "platform/text_safety.h"

namespace frontend {

std::unique_ptr<ScriptReader> ScriptReader::open(const std::string& path) {
  if (path == "-") return std::make_unique<ScriptReader>(STDIN_FILENO, false);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    std::cerr << "dollmaker: cannot read script " << platform::quote(path) << ": "
              << std::strerror(errno) << "\n";
    return nullptr;
  }
  struct stat st {};
  // Opening a folder read-only succeeds, so it is told apart here, not at the first read.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    std::cerr << "dollmaker: cannot read script " << platform::quote(path) << ": it is a folder\n";
    return nullptr;
  }
  return std::make_unique<ScriptReader>(fd, true);
}

ScriptReader::ScriptReader(int fd, bool owned)
    : fd_(fd), owned_(owned), buf_(new char[kMaxLineBytes + 1]) {
  if (::pipe2(stopPipe_, O_CLOEXEC) != 0) stopPipe_[0] = stopPipe_[1] = -1;
}

ScriptReader::~ScriptReader() {
  if (owned_) ::close(fd_);
  for (int p : stopPipe_)
    if (p >= 0) ::close(p);
}

void ScriptReader::stop() {
  if (stopPipe_[1] >= 0) {
    const char c = 0;
    // Nothing reads this byte back, so the pipe stays readable and later fill() calls return false
    // too.
    [[maybe_unused]] ssize_t n = ::write(stopPipe_[1], &c, 1);
  }
}

bool ScriptReader::fill() {
  if (eof_) return false;
  // What is left of a line moves to the front; the buffer holds one line and its newline.
  if (start_ > 0) {
    std::memmove(buf_.get(), buf_.get() + start_, end_ - start_);
    end_ -= start_;
    start_ = 0;
  }
  for (;;) {
    pollfd fds[2] = {{fd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    int ready = ::poll(fds, stopPipe_[0] >= 0 ? 2 : 1, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (stopPipe_[0] >= 0 && (fds[1].revents & POLLIN)) return false;
    // next() refuses a longer line first, so at least one byte is free here: a read of size 0
    // would look like the end.
    ssize_t n = ::read(fd_, buf_.get() + end_, kMaxLineBytes + 1 - end_);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0)
      throw ScriptError{line_ + 1, std::string("cannot read the script: ") + std::strerror(errno)};
    if (n == 0) {
      eof_ = true;
      return false;
    }
    end_ += static_cast<std::size_t>(n);
    return true;
  }
}

std::optional<ScriptCommand> ScriptReader::next() {
  for (;;) {
    const char* from = buf_.get() + start_;
    const void* nl = std::memchr(from, '\n', end_ - start_);
    std::size_t len = nl ? static_cast<const char*>(nl) - from : end_ - start_;
    // 65536 bytes still leave room for the newline; 65537 without one fill the buffer and throw.
    if (!nl && len > kMaxLineBytes)
      throw ScriptError{line_ + 1, "line longer than " + std::to_string(kMaxLineBytes) + " bytes"};
    if (!nl && fill()) continue;
    // A last line without its newline still counts.
    if (!nl && (len == 0 || !eof_)) return std::nullopt;
    std::string_view text(from, len);
    start_ += len + (nl ? 1 : 0);
    // Counted before parsing, so blank and comment lines keep the numbers right.
    ++line_;
    if (auto c = parseLine(text, line_)) return c;
  }
}

ScriptFeed::ScriptFeed(std::unique_ptr<ScriptReader> reader, std::function<void()> arrived)
    : reader_(std::move(reader)), arrived_(std::move(arrived)), thread_([this] { read(); }) {}

ScriptFeed::~ScriptFeed() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  // The thread may be waiting for room or for input: the notify ends the first wait, stop() the
  // second, and only then can join return.
  room_.notify_all();
  reader_->stop();
  thread_.join();
}

void ScriptFeed::read() {
  for (;;) {
    std::optional<ScriptCommand> c;
    std::optional<ScriptError> failed;
    try {
      c = reader_->next();
    } catch (const ScriptError& e) {
      failed = e;
    }
    {
      std::unique_lock<std::mutex> lock(mutex_);
      room_.wait(lock, [this] { return quit_ || held_.size() < kHeld; });
      if (quit_) return;
      if (c)
        held_.push_back(std::move(*c));
      else
        ended_ = true;
      error_ = std::move(failed);
    }
    // Called with the mutex released, so the callback may itself call take().
    if (arrived_) arrived_();
    if (!c) return;
  }
}

std::optional<ScriptCommand> ScriptFeed::take() {
  std::optional<ScriptCommand> c;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (held_.empty()) return std::nullopt;
    c = std::move(held_.front());
    held_.pop_front();
  }
  room_.notify_one();
  return c;
}

bool ScriptFeed::finished() {
  std::lock_guard<std::mutex> lock(mutex_);
  return ended_ && held_.empty();
}

std::optional<ScriptError> ScriptFeed::error() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Held back while commands are queued, so those before the bad line still run.
  return held_.empty() ? error_ : std::nullopt;
}

}  // namespace frontend

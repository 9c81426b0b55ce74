#include "platform/desktop/desktop_kept_doll.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <cerrno>
#include <chrono>
#include <utility>

namespace platform {
namespace {

// A record is a few hundred bytes; anything far larger is not one of ours.
constexpr gsize kMostBytes = gsize{64} * 1024;

std::string joined(const std::string& folder, const char* name) {
  return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

DesktopKeptDoll::DesktopKeptDoll(const std::string& folder, DebugLog& log)
    : file_(joined(folder, kFileName)), log_(log) {
  gchar* text = nullptr;
  gsize size = 0;
  GError* err = nullptr;
  if (g_file_get_contents(file_.c_str(), &text, &size, &err)) {
    if (size <= kMostBytes) lastRun_.emplace(text, size);
    g_free(text);
  } else {
    // No file is the first run; any other failure is said, and the file is written anew.
    if (!g_error_matches(err, G_FILE_ERROR, G_FILE_ERROR_NOENT))
      log_.line("last doll not read: " + std::string(err->message));
    g_error_free(err);
  }
  thread_ = std::thread([this] { run(); });
}

DesktopKeptDoll::~DesktopKeptDoll() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void DesktopKeptDoll::keep(std::string record) {
  std::string failed;
  {
    std::lock_guard lock(mutex_);
    pending_ = std::move(record);
    failed = std::exchange(failed_, {});
  }
  wake_.notify_all();
  // The log is the loop's: a failure of the thread is said here, on the next step.
  if (!failed.empty()) log_.line("last doll not kept: " + failed);
}

void DesktopKeptDoll::flush() {
  std::unique_lock lock(mutex_);
  flushing_ = true;
  wake_.notify_all();
  done_.wait(lock, [this] { return !pending_ && !writing_; });
  flushing_ = false;
}

std::uint64_t DesktopKeptDoll::writes() const {
  std::lock_guard lock(mutex_);
  return writes_;
}

void DesktopKeptDoll::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || pending_; });
    if (!pending_) return;
    std::string record = std::move(*pending_);
    pending_.reset();
    writing_ = true;
    lock.unlock();
    std::string why = write(record);
    lock.lock();
    writing_ = false;
    ++writes_;
    if (!why.empty()) failed_ = std::move(why);
    done_.notify_all();
    // The steps of the next moments gather into one write; a flush or the end cuts it short.
    wake_.wait_for(lock, std::chrono::milliseconds(kCoalesceMs),
                   [this] { return stop_ || flushing_; });
  }
}

std::string DesktopKeptDoll::write(const std::string& record) const {
  const std::string folder = file_.substr(0, file_.rfind('/') + 1);
  if (!folder.empty() && g_mkdir_with_parents(folder.c_str(), 0700) != 0)
    return folder + ": " + g_strerror(errno);
  // Written beside the file, synced and renamed over it: a kill leaves the old or the new.
  GError* err = nullptr;
  if (g_file_set_contents(file_.c_str(), record.data(), static_cast<gssize>(record.size()), &err))
    return {};
  std::string why = err->message;
  g_error_free(err);
  return why;
}

}  // namespace platform

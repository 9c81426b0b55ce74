#include "platform/desktop/desktop_kept_doll.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <cerrno>
#include <chrono>
#include <utility>

#include "engine/worker_pool.h"

namespace platform {
namespace {

// A record is a few hundred bytes; anything far larger is not one of ours.
constexpr gsize kMostBytes = gsize{64} * 1024;

std::string joined(const std::string& folder, const char* name) {
  return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

DesktopKeptDoll::DesktopKeptDoll(const std::string& folder, DebugLog& log)
    : log_(log), state_(std::make_shared<State>()) {
  state_->file = joined(folder, kFileName);
  gchar* text = nullptr;
  gsize size = 0;
  GError* err = nullptr;
  if (g_file_get_contents(state_->file.c_str(), &text, &size, &err)) {
    if (size <= kMostBytes) lastRun_.emplace(text, size);
    g_free(text);
  } else {
    // No file is the first run; any other failure is said, and the file is written anew.
    if (!g_error_matches(err, G_FILE_ERROR, G_FILE_ERROR_NOENT))
      log_.line("last doll not read: " + std::string(err->message));
    g_error_free(err);
  }
}

DesktopKeptDoll::~DesktopKeptDoll() { flush(); }

void DesktopKeptDoll::keep(std::string record) {
  std::string failed;
  {
    std::unique_lock lock(state_->mutex);
    state_->pending = std::move(record);
    failed = std::exchange(state_->failed, {});
    // A write under way schedules the next when it ends.
    if (!state_->writing && !state_->timed) schedule(state_, lock);
  }
  // The log is the loop's: a failure of a write is said here, on the next step.
  if (!failed.empty()) log_.line("last doll not kept: " + failed);
}

// Done on the calling thread: a flush never waits for a pool busy with a long draw.
void DesktopKeptDoll::flush() {
  std::unique_lock lock(state_->mutex);
  for (;;) {
    state_->done.wait(lock, [this] { return !state_->writing; });
    if (!state_->pending) return;
    writeWaiting(state_, lock);
  }
}

std::uint64_t DesktopKeptDoll::writes() const {
  std::lock_guard lock(state_->mutex);
  return state_->writes;
}

void DesktopKeptDoll::schedule(const std::shared_ptr<State>& s,
                               std::unique_lock<std::mutex>& lock) {
  s->timed = true;
  const auto when = s->quietUntil;
  auto task = [s] {
    std::unique_lock taskLock(s->mutex);
    s->timed = false;
    writeWaiting(s, taskLock);
  };
  lock.unlock();
  if (when <= std::chrono::steady_clock::now())
    engine::WorkerPool::shared().post(std::move(task));
  else
    // A timed task must be short: at its time it posts the write.
    engine::WorkerPool::shared().postAt(
        when, [task = std::move(task)] { engine::WorkerPool::shared().post(task); });
  lock.lock();
}

void DesktopKeptDoll::writeWaiting(const std::shared_ptr<State>& s,
                                   std::unique_lock<std::mutex>& lock) {
  if (s->writing || !s->pending) return;
  std::string record = std::move(*s->pending);
  s->pending.reset();
  s->writing = true;
  lock.unlock();
  std::string why = write(s->file, record);
  lock.lock();
  s->writing = false;
  ++s->writes;
  if (!why.empty()) s->failed = std::move(why);
  // The steps of the next moments gather into one write.
  s->quietUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(kCoalesceMs);
  s->done.notify_all();
  if (s->pending && !s->timed) schedule(s, lock);
}

std::string DesktopKeptDoll::write(const std::string& file, const std::string& record) {
  const std::string folder = file.substr(0, file.rfind('/') + 1);
  if (!folder.empty() && g_mkdir_with_parents(folder.c_str(), 0700) != 0)
    return folder + ": " + g_strerror(errno);
  // Written beside the file, synced and renamed over it: a kill leaves the old or the new.
  GError* err = nullptr;
  if (g_file_set_contents(file.c_str(), record.data(), static_cast<gssize>(record.size()), &err))
    return {};
  std::string why = err->message;
  g_error_free(err);
  return why;
}

}  // namespace platform

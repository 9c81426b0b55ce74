/*
 * Encodes pictures as PNG and stores them on one worker thread, so the caller does not wait for
 * either. Jobs are queued under a mutex and taken in order; each outcome goes back to the event
 * loop, at once or, in the other delivery mode, when finishPending() is called.
 */
#include "platform/desktop_photo_library.h"

#include <glib.h>

#include <exception>

#include "platform/desktop_png_encoder.h"
#include "platform/local_time.h"

namespace platform {
namespace {

std::string timeStem() { return "dollmaker-" + localTimestamp(); }

}  // namespace

DesktopPhotoLibrary::DesktopPhotoLibrary(std::string folder, engine::EventLoop& loop,
                                         NameStem stem, Delivery delivery, FileCalls calls)
    : folder_(std::move(folder)),
      loop_(loop),
      stem_(stem ? std::move(stem) : NameStem(timeStem)),
      delivery_(delivery),
      calls_(std::move(calls)) {}

// Blocks until the queued pictures are dealt with. Results still held at that point are dropped
// without calling their `done`.
DesktopPhotoLibrary::~DesktopPhotoLibrary() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

bool DesktopPhotoLibrary::canAddPictures() const {
  return g_mkdir_with_parents(folder_.c_str(), 0755) == 0 &&
         g_file_test(folder_.c_str(), G_FILE_TEST_IS_DIR);
}

void DesktopPhotoLibrary::addPicture(engine::Bitmap picture, Done done) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The stem is taken now, so the name reflects the handover and not the moment of writing. It
    // runs with the mutex held, so a stem function must not call back into this library.
    jobs_.push_back(Job{std::move(picture), stem_(), std::move(done)});
    if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
  }
  wake_.notify_one();
}

void DesktopPhotoLibrary::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return quit_ || !jobs_.empty(); });
    // The queue is emptied before quitting: a picture handed over is a picture kept.
    if (jobs_.empty()) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // Set under the same lock as the pop, so finishPending() cannot see an empty queue while this
    // job is still being worked on.
    busy_ = true;
    lock.unlock();

    PictureStored result;
    result.file = folder_ + "/" + job.stem + ".png";
    try {
      std::vector<std::uint8_t> png = encodePng(job.picture);
      // Frees the pixels before the file is written, as only the encoded bytes are needed from
      // here.
      job.picture = {};
      if (png.empty())
        result.reason = "the picture could not be encoded";
      else
        result = storePictureFile(folder_, job.stem, png, calls_);
    } catch (const std::exception& e) {
      // Out of memory on this thread: a failure like any other, reported on the loop.
      result.ok = false;
      result.reason = e.what();
    }
    auto deliver = [done = std::move(job.done), result] {
      if (done) done(result);
    };

    // The result is handed over before `busy_` is cleared, so whoever wakes on `idle_` finds it
    // already posted or held.
    lock.lock();
    if (delivery_ == Delivery::Immediate)
      loop_.postFromAnyThread(std::move(deliver));
    else
      held_.push_back(std::move(deliver));
    busy_ = false;
    idle_.notify_all();
  }
}

void DesktopPhotoLibrary::finishPending() {
  std::vector<std::function<void()>> ready;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    ready.swap(held_);
  }
  // Posted after the lock is released, in the order the jobs finished.
  for (auto& fn : ready) loop_.post(std::move(fn));
}

}  // namespace platform

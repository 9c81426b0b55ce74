#include "platform/desktop/desktop_photo_library.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>

#include <ctime>
#include <string_view>
#include <vector>

#include <exception>

#include "platform/desktop/desktop_band_png.h"
#include "platform/desktop/desktop_png_encoder.h"
#include "platform/desktop/local_time.h"

namespace platform {
namespace {

std::string timeStem() { return "dollmaker-" + localTimestamp(); }

}  // namespace

namespace {

// The hidden file a picture is written to where the file system has no unnamed files:
// ".dollmaker-" and six letters or digits, then ".part".
bool isPartFile(std::string_view name) {
  constexpr std::string_view head = ".dollmaker-", tail = ".part";
  if (name.size() != head.size() + 6 + tail.size()) return false;
  if (name.substr(0, head.size()) != head || name.substr(name.size() - tail.size()) != tail)
    return false;
  for (char c : name.substr(head.size(), 6))
    if (!g_ascii_isalnum(c)) return false;
  return true;
}

// A crash mid-write leaves such a file behind. One a minute old belongs to no write going on
// (a write takes milliseconds), so it goes; only plain files, never what a link points at.
void removeStaleParts(const std::string& folder) {
  GDir* d = g_dir_open(folder.c_str(), 0, nullptr);
  if (!d) return;
  std::vector<std::string> stale;
  const std::time_t now = std::time(nullptr);
  while (const gchar* e = g_dir_read_name(d)) {
    if (!isPartFile(e)) continue;
    gchar* p = g_build_filename(folder.c_str(), e, nullptr);
    GStatBuf st;
    if (g_lstat(p, &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime > 60)
      stale.emplace_back(p);
    g_free(p);
  }
  g_dir_close(d);
  for (const auto& f : stale) g_unlink(f.c_str());
}

}  // namespace

DesktopPhotoLibrary::DesktopPhotoLibrary(std::string folder, engine::EventLoop& loop, NameStem stem,
                                         Delivery delivery, FileCalls calls)
    : folder_(std::move(folder)),
      loop_(loop),
      stem_(stem ? std::move(stem) : NameStem(timeStem)),
      delivery_(delivery),
      calls_(std::move(calls)) {
  removeStaleParts(folder_);
}

// The writer's strand is the last member: it is destroyed first and waits for every picture.
DesktopPhotoLibrary::~DesktopPhotoLibrary() = default;

bool DesktopPhotoLibrary::canAddPictures() const {
  return g_mkdir_with_parents(folder_.c_str(), 0755) == 0 &&
         g_file_test(folder_.c_str(), G_FILE_TEST_IS_DIR);
}

void DesktopPhotoLibrary::addPicture(engine::Bitmap picture, std::vector<PictureText> texts,
                                     Done done) {
  hand(Job{std::move(picture), nullptr, std::move(texts), stem_(), std::move(done)});
}

void DesktopPhotoLibrary::addBandedPicture(std::shared_ptr<const BandedPicture> picture,
                                           std::vector<PictureText> texts, Done done) {
  hand(Job{{}, std::move(picture), std::move(texts), stem_(), std::move(done)});
}

void DesktopPhotoLibrary::hand(Job job) {
  auto held = std::make_shared<Job>(std::move(job));
  writer_.post([this, held] { finish(*held); });
}

PictureStored DesktopPhotoLibrary::store(Job& job) {
  PictureStored result;
  result.file = folder_ + "/" + job.stem + ".png";
  if (job.banded) {
    if (job.banded->width() <= 0 || job.banded->height() <= 0) {
      result.reason = "the picture has no size";
      return result;
    }
    if (std::string why = makePictureFolder(folder_); !why.empty()) {
      result.reason = why;
      return result;
    }
    PictureFileDraft draft(folder_, calls_);
    std::string error;
    if (!draft.ok() || !writeBandedPng(*job.banded, job.texts, draft, error)) {
      result.file = folder_;
      result.reason = draft.ok() ? error : draft.error();
      return result;
    }
    job.banded.reset();
    return draft.commit(job.stem);
  }
  std::vector<std::uint8_t> png = encodePng(job.picture, job.texts);
  job.picture = {};
  if (png.empty()) {
    result.reason = "the picture could not be encoded";
    return result;
  }
  return storePictureFile(folder_, job.stem, png, calls_);
}

void DesktopPhotoLibrary::finish(Job& job) {
  PictureStored result;
  result.file = folder_ + "/" + job.stem + ".png";
  try {
    result = store(job);
  } catch (const std::exception& e) {
    // Out of memory on this thread: a failure like any other, reported on the loop.
    result.ok = false;
    result.reason = e.what();
  }
  auto deliver = [done = std::move(job.done), result] {
    if (done) done(result);
  };
  job = {};  // the pixels go now, not when the strand lets go of the task
  if (delivery_ == Delivery::Immediate) {
    loop_.postFromAnyThread(std::move(deliver));
    return;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  held_.push_back(std::move(deliver));
}

void DesktopPhotoLibrary::finishPending() {
  writer_.wait();
  std::vector<std::function<void()>> ready;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ready.swap(held_);
  }
  for (auto& fn : ready) loop_.post(std::move(fn));
}

}  // namespace platform

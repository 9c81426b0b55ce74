#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include <sys/types.h>

#include "platform/photo_library.h"

namespace platform {

// The system calls that put bytes on disk, replaceable so tests can make a disk fill up.
struct FileCalls {
  std::function<ssize_t(int fd, const void* data, std::size_t n)> write;
  std::function<int(int fd)> fsync;
  static FileCalls system();
};

// How long each step took, for the benchmarks.
struct StoreTimes {
  double writeMs = 0, syncMs = 0, nameMs = 0;
};

// Stores `bytes` in `folder` as `<stem>.png`, or `<stem>-2.png`, `<stem>-3.png`, ... whichever
// is free first; never replaces a file. The bytes go to an unnamed (or, where the file system
// has none, a hidden temporary) file in the same folder, are flushed to the disk, and only
// then get their name, in one step that fails on a taken name. So a crash, a kill or a full
// disk leaves either no picture or a whole one under a picture's name.
PictureStored storePictureFile(const std::string& folder, const std::string& stem,
                               std::span<const std::uint8_t> bytes,
                               const FileCalls& calls = FileCalls::system(),
                               StoreTimes* times = nullptr);

// Makes `folder` and its parents where missing; why it cannot be made, or empty.
std::string makePictureFolder(const std::string& folder);

// A picture file written piece by piece (a picture too large to hold whole), kept as
// storePictureFile keeps one: unnamed (or hidden) in `folder` until commit() names it, and
// gone without a trace when dropped uncommitted or when a write fails. The folder must exist.
class PictureFileDraft {
 public:
  explicit PictureFileDraft(std::string folder, FileCalls calls = FileCalls::system());
  ~PictureFileDraft();
  PictureFileDraft(const PictureFileDraft&) = delete;
  PictureFileDraft& operator=(const PictureFileDraft&) = delete;

  // False once opening or a write failed; error() says why.
  bool ok() const { return fd_ >= 0; }
  const std::string& error() const { return error_; }
  bool write(std::span<const std::uint8_t> bytes);
  // Synced to the disk, then named `<stem>.png`, or the first free `<stem>-2.png`, ... The
  // draft is spent either way.
  PictureStored commit(const std::string& stem, StoreTimes* times = nullptr);

 private:
  void drop(int err);

  std::string folder_, temp_, error_;
  FileCalls calls_;
  int fd_ = -1;
};

}  // namespace platform

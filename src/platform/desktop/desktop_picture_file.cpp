#include "platform/desktop/desktop_picture_file.h"

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

std::string joinPath(const std::string& folder, const std::string& name) {
  gchar* p = g_build_filename(folder.c_str(), name.c_str(), nullptr);
  std::string s = p;
  g_free(p);
  return s;
}

int writeAll(const FileCalls& calls, int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = calls.write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno ? errno : EIO;
    if (n == 0) return ENOSPC;  // no progress: the disk took nothing more
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// Gives the unnamed file behind `fd` the name `to`; fails with EEXIST on a taken name.
int linkUnnamed(int fd, const std::string& to) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno != ENOENT) return errno;
  // No /proc: the direct way, which needs more rights.
  if (::linkat(fd, "", AT_FDCWD, to.c_str(), AT_EMPTY_PATH) == 0) return 0;
  return errno;
}

// Moves `from` to `to` only if `to` does not exist yet, in one step.
int renameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // File systems without that rename: a hard link fails just as well on a taken name.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  g_unlink(from.c_str());
  return 0;
}

// The folder's entry for the new name reaches the disk too.
void syncFolder(const std::string& folder) {
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  ::fsync(dfd);
  ::close(dfd);
}

// Why the folder could not be made: what the path itself runs into (a link loop, a link to
// nothing) says more than the "not a folder" of the last step.
int folderError(const std::string& folder, int err) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0) return err;
  if (errno == ELOOP) return ELOOP;
  if (errno == ENOENT && ::lstat(folder.c_str(), &st) == 0) return ENOENT;  // a link to nothing
  return err;
}

}  // namespace

FileCalls FileCalls::system() {
  return FileCalls{[](int fd, const void* d, std::size_t n) { return ::write(fd, d, n); },
                   [](int fd) { return ::fsync(fd); }};
}

std::string makePictureFolder(const std::string& folder) {
  if (g_mkdir_with_parents(folder.c_str(), 0755) == 0) return {};
  return std::strerror(folderError(folder, errno));
}

PictureStored storePictureFile(const std::string& folder, const std::string& stem,
                               std::span<const std::uint8_t> bytes, const FileCalls& calls,
                               StoreTimes* times) {
  StoreTimes local;
  StoreTimes& t = times ? *times : local;
  PictureStored r;
  r.file = joinPath(folder, stem + ".png");
  if (bytes.empty()) {
    r.reason = "no picture data";
    return r;
  }
  if (g_mkdir_with_parents(folder.c_str(), 0755) != 0) {
    r.reason = std::strerror(folderError(folder, errno));
    return r;
  }
  const auto start = Clock::now();
  PictureFileDraft draft(folder, calls);
  draft.write(bytes);
  t.writeMs = msSince(start);
  if (!draft.ok()) {
    r.reason = draft.error();
    return r;
  }
  PictureStored named = draft.commit(stem, &t);
  if (!named.ok) named.file = r.file;
  return named;
}

PictureFileDraft::PictureFileDraft(std::string folder, FileCalls calls)
    : folder_(std::move(folder)), calls_(std::move(calls)) {
  // An unnamed file: until it is linked into the folder, nothing of it can be seen, and a
  // crash takes it away with the process.
  fd_ = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
  if (fd_ >= 0) return;
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    error_ = std::strerror(errno ? errno : EIO);
    return;
  }
  gchar* p = g_build_filename(folder_.c_str(), ".dollmaker-XXXXXX.part", nullptr);
  fd_ = g_mkstemp_full(p, O_WRONLY | O_CLOEXEC, 0644);
  const int e = errno;
  if (fd_ >= 0) temp_ = p;
  g_free(p);
  if (fd_ < 0) error_ = std::strerror(e ? e : EIO);
}

PictureFileDraft::~PictureFileDraft() {
  if (fd_ >= 0) drop(0);
}

void PictureFileDraft::drop(int err) {
  ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) g_unlink(temp_.c_str());
  temp_.clear();
  if (err) error_ = std::strerror(err);
}

bool PictureFileDraft::write(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0) return false;
  if (int e = writeAll(calls_, fd_, bytes)) {
    drop(e);
    return false;
  }
  return true;
}

PictureStored PictureFileDraft::commit(const std::string& stem, StoreTimes* times) {
  StoreTimes local;
  StoreTimes& t = times ? *times : local;
  PictureStored r;
  r.file = joinPath(folder_, stem + ".png");
  auto fail = [&](int err) {
    if (fd_ >= 0) drop(err);
    r.ok = false;
    r.reason = err ? std::strerror(err) : error_;
    return r;
  };
  if (fd_ < 0) return fail(0);

  auto start = Clock::now();
  // On the disk before it has a name: a picture's name never points at missing data.
  if (calls_.fsync(fd_) != 0) return fail(errno ? errno : EIO);
  t.syncMs = msSince(start);

  start = Clock::now();
  int err = EEXIST;
  for (int i = 1; i <= 10000 && err == EEXIST; ++i) {
    const std::string path =
        joinPath(folder_, stem + (i == 1 ? "" : "-" + std::to_string(i)) + ".png");
    err = temp_.empty() ? linkUnnamed(fd_, path) : renameNoReplace(temp_, path);
    if (err == 0) r.file = path;
  }
  if (err != 0) return fail(err);
  temp_.clear();  // renamed: it is the picture now
  ::close(fd_);
  fd_ = -1;
  t.nameMs = msSince(start);

  start = Clock::now();
  syncFolder(folder_);
  t.syncMs += msSince(start);
  r.ok = true;
  return r;
}

}  // namespace platform

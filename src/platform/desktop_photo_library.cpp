#include "platform/desktop_photo_library.h"

#include "platform/local_time.h"

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace platform {
namespace {

std::string timeStem() { return "dollmaker-" + localTimestamp(); }

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Moves `from` to `to` only if `to` does not exist yet, in one step.
int renameNoReplace(const char* from, const char* to) {
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // File systems without that rename: a hard link fails just as well on a taken name.
  if (::link(from, to) != 0) return errno;
  g_unlink(from);
  return 0;
}

}  // namespace

DesktopPhotoLibrary::DesktopPhotoLibrary(std::string folder, DebugLog& log, NameStem stem)
    : folder_(std::move(folder)), log_(log), stem_(stem ? std::move(stem) : NameStem(timeStem)) {}

std::optional<std::string> DesktopPhotoLibrary::addPicture(std::span<const std::uint8_t> png) {
  auto fail = [&](const std::string& why) -> std::optional<std::string> {
    log_.line("photo library: picture not saved: " + why);
    return std::nullopt;
  };
  if (!looksLikePng(png)) return fail("the data is not a PNG picture");
  if (g_mkdir_with_parents(folder_.c_str(), 0755) != 0)
    return fail("cannot make the folder " + folder_ + ": " + std::strerror(errno));

  gchar* tmp = g_build_filename(folder_.c_str(), ".dollmaker-XXXXXX.part", nullptr);
  int fd = g_mkstemp_full(tmp, O_WRONLY | O_CLOEXEC, 0644);
  if (fd < 0) {
    std::string why = "cannot write in " + folder_ + ": " + std::strerror(errno);
    g_free(tmp);
    return fail(why);
  }
  // Flushed before the rename, so a crash can never leave a named but empty picture.
  int err = 0;
  errno = 0;
  if (!writeAll(fd, png) || ::fsync(fd) != 0) err = errno ? errno : EIO;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) {
    g_unlink(tmp);
    g_free(tmp);
    return fail("writing in " + folder_ + " failed: " + std::strerror(err));
  }

  std::string stem = stem_();
  std::optional<std::string> saved;
  std::string why;
  for (int i = 1; i <= 10000; ++i) {
    std::string name = stem + (i == 1 ? "" : "-" + std::to_string(i)) + ".png";
    gchar* path = g_build_filename(folder_.c_str(), name.c_str(), nullptr);
    int e = renameNoReplace(tmp, path);
    if (e == 0) saved = path;
    g_free(path);
    if (e != EEXIST) {
      if (e != 0) why = std::strerror(e);
      break;
    }
  }
  if (!saved) {
    g_unlink(tmp);
    g_free(tmp);
    return fail(why.empty() ? "no free name for " + stem + " in " + folder_
                            : "cannot name the picture in " + folder_ + ": " + why);
  }
  g_free(tmp);
  return saved;
}

}  // namespace platform

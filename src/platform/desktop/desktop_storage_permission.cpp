/*
 * Finds out whether pictures can be saved by trying it: the folder is made if missing, then a
 * scratch file is created in it and removed. A request runs this check as an event posted to the
 * loop and hands the outcome to the callback there.
 */
#include "platform/desktop/desktop_storage_permission.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <cerrno>

#include "platform/desktop/user_folders.h"

namespace platform {

DesktopStoragePermission::DesktopStoragePermission(engine::EventLoop& loop,
                                                   std::string picturesFolder,
                                                   std::string documentsFolder)
    : loop_(loop), pictures_(std::move(picturesFolder)), documents_(std::move(documentsFolder)) {}

std::string DesktopStoragePermission::documentUrl(std::string_view fileName) const {
  gchar* p = g_build_filename(documents_.c_str(), std::string(fileName).c_str(), nullptr);
  std::string url = fileUrl(p);
  g_free(p);
  return url;
}

bool DesktopStoragePermission::folderUsable(const std::string& folder, std::string* why) {
  auto refuse = [why](const std::string& reason, int err) {
    if (why) *why = err ? reason + " (" + g_strerror(err) + ")" : reason;
    return false;
  };
  if (folder.empty()) return refuse("is not named", 0);
  if (g_file_test(folder.c_str(), G_FILE_TEST_EXISTS) && !g_file_test(folder.c_str(), G_FILE_TEST_IS_DIR))
    return refuse("is a file, not a folder", 0);
  if (g_mkdir_with_parents(folder.c_str(), 0755) != 0) return refuse("cannot be made", errno);
  if (!g_file_test(folder.c_str(), G_FILE_TEST_IS_DIR)) return refuse("is not a folder", 0);
  // Permission bits do not tell the whole story (read-only mounts, root, ACLs): try it.
  gchar* probe = g_build_filename(folder.c_str(), ".dollmaker-probe-XXXXXX", nullptr);
  // g_mkstemp writes the real name over the X's in `probe`, so the unlink below removes the file
  // just made.
  int fd = g_mkstemp(probe);
  // Taken at once, since the cleanup calls below may change errno before the refusal is worded.
  const int err = errno;
  if (fd >= 0) {
    close(fd);
    g_unlink(probe);
  }
  g_free(probe);
  return fd >= 0 ? true : refuse("cannot hold new files", err);
}

bool DesktopStoragePermission::request(Answer onAnswer) {
  // The posted event uses `this`, so the object must still exist when the loop runs it.
  loop_.post([this, folder = pictures_, fn = std::move(onAnswer)] {
    std::string why;
    bool granted = folderUsable(folder, &why);
    // Stored before `fn` runs, so the callback can already read the reason through refusal().
    if (!granted) refusal_ = {folder, why};
    if (fn) fn(granted);
  });
  return true;
}

}  // namespace platform

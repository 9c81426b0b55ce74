/*
 * Answers a permission request by trying the pictures folder on disk: request() posts an event,
 * which runs folderUsable() and hands the result to the callback.
 */
#include "platform/desktop_storage_permission.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include "platform/user_folders.h"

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

bool DesktopStoragePermission::folderUsable(const std::string& folder) {
  // An existing folder passes this step; missing parents are created, and stay even if a later
  // check refuses.
  if (folder.empty() || g_mkdir_with_parents(folder.c_str(), 0755) != 0) return false;
  if (!g_file_test(folder.c_str(), G_FILE_TEST_IS_DIR)) return false;
  // Permission bits do not tell the whole story (read-only mounts, root, ACLs): try it.
  gchar* probe = g_build_filename(folder.c_str(), ".dollmaker-probe-XXXXXX", nullptr);
  // g_mkstemp replaces the X's inside probe itself, so the unlink below removes the file just
  // made.
  int fd = g_mkstemp(probe);
  bool ok = fd >= 0;
  if (ok) {
    close(fd);
    g_unlink(probe);
  }
  g_free(probe);
  return ok;
}

bool DesktopStoragePermission::request(Answer onAnswer) {
  // The folder is copied and `this` is not captured, so the event can run after this object is
  // gone.
  loop_.post([folder = pictures_, fn = std::move(onAnswer)] {
    bool granted = folderUsable(folder);
    if (fn) fn(granted);
  });
  return true;
}

}  // namespace platform

/*
 * Lists a folder's PNG files newest first, reading the disk afresh on each call, and moves single
 * files to the trash through GIO.
 */
#include "platform/desktop/desktop_picture_folder.h"

#include <dirent.h>
#include <gio/gio.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace platform {

std::vector<PictureFolder::Entry> DesktopPictureFolder::pictures() {
  std::vector<Entry> out;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder_.c_str()), ::closedir);
  if (!dir) return out;
  const std::string base = folder_.empty() || folder_.back() == '/' ? folder_ : folder_ + "/";
  while (const dirent* e = ::readdir(dir.get())) {
    const std::string name = e->d_name;
    // The length test comes first: on a name under four characters, size() - 4 would wrap and
    // compare would throw.
    if (name.size() < 5 || name.compare(name.size() - 4, 4, ".png") != 0 || name[0] == '.')
      continue;
    struct stat st {};
    // A link is followed; anything that is not a file in the end is no picture.
    if (::stat((base + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    out.push_back({base + name, std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec});
  }
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
    // Equal times fall back to the path, b.png before a.png, so the result doesn't hang on
    // readdir's order.
    return a.writtenNs != b.writtenNs ? a.writtenNs > b.writtenNs : a.path > b.path;
  });
  return out;
}

std::string DesktopPictureFolder::trash(const std::string& path) {
  GFile* file = g_file_new_for_path(path.c_str());
  GError* err = nullptr;
  const bool ok = g_file_trash(file, nullptr, &err);
  g_object_unref(file);
  // Empty means success, so the failure path below needs a text even without a GError.
  if (ok) return {};
  std::string why = err ? err->message : "it could not be moved to the trash";
  if (err) g_error_free(err);
  return why;
}

}  // namespace platform

/*
 * Looks up the user's folders through GLib and turns local paths into file URLs, copying GLib's
 * strings into std::string.
 */
#include "platform/desktop/user_folders.h"

#include <glib.h>

namespace platform {
namespace {

std::string special(GUserDirectory which, const char* fallback) {
  // GLib owns this string, so it is copied and not freed; null or empty leads to the fallback.
  if (const char* d = g_get_user_special_dir(which); d && *d) return d;
  gchar* p = g_build_filename(g_get_home_dir(), fallback, nullptr);
  std::string s = p;
  g_free(p);
  return s;
}

}  // namespace

std::string userDataFolder() {
  gchar* p = g_build_filename(g_get_user_data_dir(), "dollmaker", nullptr);
  std::string s = p;
  g_free(p);
  return s;
}

std::string userPicturesFolder() { return special(G_USER_DIRECTORY_PICTURES, "Pictures"); }
std::string userDocumentsFolder() { return special(G_USER_DIRECTORY_DOCUMENTS, "Documents"); }

std::string fileUrl(const std::string& path) {
  std::string abs = path;
  // g_filename_to_uri accepts absolute paths only, so `a.png` with the current folder `/tmp`
  // becomes `/tmp/a.png` first.
  if (!g_path_is_absolute(path.c_str())) {
    gchar* cwd = g_get_current_dir();
    gchar* p = g_build_filename(cwd, path.c_str(), nullptr);
    abs = p;
    g_free(p);
    g_free(cwd);
  }
  gchar* uri = g_filename_to_uri(abs.c_str(), nullptr, nullptr);
  if (!uri) return {};
  std::string s = uri;
  g_free(uri);
  return s;
}

}  // namespace platform

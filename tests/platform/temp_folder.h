/*
 * Gives file tests a private folder and short ways to name, list and read what is in it; the
 * folder's life is tied to the object, which is why it cannot be copied.
 */
#pragma once

#include <glib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

// A fresh folder under the system's temporary folder, removed with everything in it (even
// after a test took its permissions away).
class TempFolder {
 public:
  explicit TempFolder(const char* prefix = "doll-test") {
    gchar* p = g_dir_make_tmp((std::string(prefix) + "-XXXXXX").c_str(), nullptr);
    path_ = p;
    g_free(p);
  }
  ~TempFolder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Rights come back first, since entries cannot be removed from a folder without write access;
    // the error code keeps file system errors from throwing out of the destructor.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  std::set<std::string> entries() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path_))
      names.insert(e.path().filename().string());
    return names;
  }

 private:
  std::string path_;
};

inline std::string readFile(const std::string& path) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

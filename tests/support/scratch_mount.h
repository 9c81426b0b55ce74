#pragma once

// A small tmpfs of its own, for tests of full and read-only disks. Only root may mount; where
// that fails (not root, or a container that forbids it) `ok()` is false and the test skips.
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>

class ScratchMount {
 public:
  // `options` as for mount(8), e.g. "size=64k" or "ro,size=64k".
  ScratchMount(const std::filesystem::path& where, const std::string& options) : path_(where) {
    std::filesystem::create_directories(path_);
    ok_ = geteuid() == 0 &&
          ::mount("tmpfs", path_.c_str(), "tmpfs", options.find("ro") == 0 ? MS_RDONLY : 0,
                  options.substr(options.find("ro") == 0 ? 3 : 0).c_str()) == 0;
  }
  ~ScratchMount() {
    if (ok_) ::umount2(path_.c_str(), MNT_DETACH);
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  ScratchMount(const ScratchMount&) = delete;
  ScratchMount& operator=(const ScratchMount&) = delete;

  bool ok() const { return ok_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  bool ok_ = false;
};

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The pictures folder as the gallery sees it: which pictures it holds, and the trash.
class PictureFolder {
 public:
  struct Entry {
    std::string path;
    std::int64_t writtenNs = 0;  // when it was last written
  };
  virtual ~PictureFolder() = default;
  // The PNG files of the folder, newest first (by the time each was written; the later name
  // first where two share it); nothing when the folder cannot be read.
  virtual std::vector<Entry> pictures() = 0;
  // Moves the picture to the desktop's trash, never deleting it; empty when done, else why not.
  virtual std::string trash(const std::string& path) = 0;
};

}  // namespace platform

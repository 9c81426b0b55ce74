#include "frontend/install_layout.h"

#include <system_error>

namespace frontend {

std::filesystem::path runningBinary() {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : p;
}

std::string shippedFile(const std::filesystem::path& binary, const std::filesystem::path& relative,
                        const std::string& fallback) {
  if (binary.empty()) return fallback;
  std::filesystem::path candidate = (binary.parent_path() / relative).lexically_normal();
  std::error_code ec;
  return std::filesystem::is_regular_file(candidate, ec) ? candidate.string() : fallback;
}

std::string defaultArtFile() {
  return shippedFile(runningBinary(), DOLL_ART_RELATIVE, DOLL_ART_DIR "/dollmaker.svg");
}

std::string windowIconFile() {
  std::string built = DOLL_BUILT_WINDOW_ICON;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(built, ec)) built.clear();
  return shippedFile(runningBinary(), DOLL_WINDOW_ICON_RELATIVE, built);
}

}  // namespace frontend

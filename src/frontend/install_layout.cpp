/*
 * Finds the art and the window icon from the path of the running binary. A marker file beside the
 * binary may name a source tree, and shippedFile chooses between the installed and the built
 * candidate by testing the disk anew on each call.
 */
#include "frontend/install_layout.h"

#include <fstream>
#include <system_error>

namespace frontend {
namespace {

bool isFile(const std::filesystem::path& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

}  // namespace

std::filesystem::path runningBinary() {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : p;
}

std::filesystem::path sourceTreeOf(const std::filesystem::path& binary) {
  if (binary.empty()) return {};
  std::ifstream marker(binary.parent_path() / kSourceTreeMarker);
  std::string line;
  if (!marker || !std::getline(marker, line)) return {};
  std::filesystem::path tree(line);
  return tree.is_absolute() ? tree : std::filesystem::path();
}

std::string shippedFile(const std::filesystem::path& binary, const std::filesystem::path& relative,
                        const std::filesystem::path& fallback) {
  // With /opt/x/bin/app and ../share/a.svg this gives /opt/x/share/a.svg; without a binary path,
  // the working directory decides.
  std::filesystem::path candidate =
      binary.empty() ? relative : (binary.parent_path() / relative).lexically_normal();
  if (isFile(candidate)) return candidate.string();
  return isFile(fallback) ? fallback.string() : candidate.string();
}

std::string defaultArtFile() {
  std::filesystem::path binary = runningBinary();
  std::filesystem::path tree = sourceTreeOf(binary);
  // An empty tree must stay empty: joined, it would become art/dollmaker.svg, looked up in the
  // working directory.
  return shippedFile(binary, DOLL_ART_RELATIVE,
                     tree.empty() ? tree : tree / "art" / "dollmaker.svg");
}

std::string windowIconFile() {
  std::filesystem::path binary = runningBinary();
  // The build draws the icon into data/ of its own folder, the one the marker sits in.
  std::filesystem::path built;
  if (!sourceTreeOf(binary).empty()) built = binary.parent_path() / "data" / "window-icon.bmp";
  std::string icon = shippedFile(binary, DOLL_WINDOW_ICON_RELATIVE, built);
  // shippedFile returns a path even when neither file exists, so the result is tested again.
  return isFile(icon) ? icon : std::string();
}

}  // namespace frontend

#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/node_def.h"

namespace art {

using Requirement = engine::NodeRequirement;

// The node definitions read from one art file (see docs/art-format.md). Reading checks the
// structure and throws LoadError with the file, the line and what is wrong; pictures are
// handed to librsvg only when first measured or drawn.
class ArtLibrary {
 public:
  static std::unique_ptr<ArtLibrary> load(const std::filesystem::path& file);
  static std::unique_ptr<ArtLibrary> loadString(std::string_view svg, std::string fileName);
  // Waits for the pictures being parsed ahead.
  ~ArtLibrary();

  // Top-level node definitions (children of the root <svg>), in document order.
  const std::vector<engine::NodeDef>& roots() const { return roots_; }
  // A top-level definition by name, or null.
  const engine::NodeDef* root(std::string_view name) const;
  // Any definition by name, depth first through every top-level one, or null.
  const engine::NodeDef* find(std::string_view name) const;

  // Throws LoadError for the first requirement the art does not meet.
  void require(const std::vector<Requirement>& needs) const;
  // Parses every picture now (the contact sheet and the checks use it); throws LoadError for
  // the first picture that librsvg cannot read.
  void parseAllPictures() const;
  // Starts parsing the pictures of `defs` and everything below them on a few threads of their
  // own, largest first, so that they are ready when first measured or drawn: a picture asked
  // for meanwhile waits for its own parse only. A paged definition in `defs` contributes only
  // its children on `page`.
  void parseAhead(const std::vector<const engine::NodeDef*>& defs, int page);

  const std::string& fileName() const { return fileName_; }

 private:
  ArtLibrary() = default;
  std::string fileName_;
  std::vector<engine::NodeDef> roots_;
  std::vector<std::thread> parsers_;
};

}  // namespace art

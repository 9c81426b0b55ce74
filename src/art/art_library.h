#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/node_def.h"

namespace art {

using Requirement = engine::NodeRequirement;

// The node definitions read from one art file (see docs/art-format.md). Reading checks the
// structure and throws LoadError with the file, the line and what is wrong; pictures are
// handed to librsvg only when first measured or drawn.
class ArtLibrary {
 public:
  // Pictures to parse side by side as soon as the load has written them, so that they are
  // ready when first measured or drawn (a picture asked for meanwhile waits for its own parse
  // only): those on `page` of the top-level node `root`, and everything below them.
  // Then, once the art is loaded, what page `nextPage` of the root shows first (the nodes on
  // it, and below them what paged nodes show on their first page), measured without pushing
  // out the parsed documents kept for the first; none when 0.
  struct EarlyParse {
    std::string root;
    int page = 1;
    int nextPage = 0;
  };
  static std::unique_ptr<ArtLibrary> load(const std::filesystem::path& file,
                                          const std::optional<EarlyParse>& early = {});
  static std::unique_ptr<ArtLibrary> loadString(std::string_view svg, std::string fileName,
                                                const std::optional<EarlyParse>& early = {});
  // Waits for the pictures being parsed early.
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

  const std::string& fileName() const { return fileName_; }

 private:
  class Parsers;
  ArtLibrary();
  void parseAhead(std::string_view rootName, int page);
  std::string fileName_;
  std::vector<engine::NodeDef> roots_;
  std::unique_ptr<Parsers> parsers_;
};

}  // namespace art

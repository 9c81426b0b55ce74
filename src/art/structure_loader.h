#pragma once

// Internal to the art layer: reading a whole art file.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/node_def.h"

namespace art {
class SvgPicture;
}

namespace art::detail {

// Pictures handed over as soon as their documents are written (to be parsed early): those on
// `page` of the top-level node `root` and everything below them, largest first.
struct EarlyPictures {
  std::string root;
  int page = 1;
  std::function<void(std::shared_ptr<const SvgPicture>)> take;
};

// Checks the art's structure and builds its top-level node definitions, pictures included.
// Throws LoadError with the file, the line and what is wrong.
std::vector<engine::NodeDef> loadStructure(std::string_view text, std::string file,
                                           const EarlyPictures* early = nullptr);

}  // namespace art::detail

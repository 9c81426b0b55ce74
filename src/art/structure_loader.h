#pragma once

// Internal to the art layer: reading a whole art file.

#include <string>
#include <string_view>
#include <vector>

#include "engine/node_def.h"

namespace art::detail {

// Checks the art's structure and builds its top-level node definitions, pictures included.
// Throws LoadError with the file, the line and what is wrong.
std::vector<engine::NodeDef> loadStructure(std::string_view text, std::string file);

}  // namespace art::detail

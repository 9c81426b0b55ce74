#pragma once

#include <span>

#include "engine/node_def.h"

namespace items {

// What the art must give the item selection, checked at start: the paged nodes with their
// least page counts and the groups. The buttons the pages hook are checked as they are hooked.
std::span<const engine::NodeRequirement> itemNodes();

}  // namespace items

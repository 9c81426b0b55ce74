#pragma once

#include <span>

#include "engine/node_def.h"

namespace app {

// Every node of both screens that the app's code reaches, with what it must be; checked
// against the art at start.
std::span<const engine::NodeRequirement> requiredNodes();

}  // namespace app

#pragma once

#include <span>

#include "engine/node_def.h"

namespace app {

// Every node of both screens that the app's code reaches by name, with what it must be;
// checked against the art at start, together with every button the units hook
// (BehaviourRegistry::hookedButtons), which this list does not repeat.
std::span<const engine::NodeRequirement> requiredNodes();

}  // namespace app

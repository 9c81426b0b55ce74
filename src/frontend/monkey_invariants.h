#pragma once

#include <string>

namespace engine {
class Node;
}
namespace doll {
struct DollSnapshot;
}

namespace frontend {

// What must hold after every event, whatever the user did. Each check returns the name of
// the first rule broken (with what it found after a colon), or an empty string.
struct InvariantContext {
  engine::Node* root = nullptr;  // the app's root node
  int zoomstate = 1;
  bool justLaidOut = false;                   // a relayout ran during the last event
  bool canUndo = false, canRedo = false;      // the history's ends
  const doll::DollSnapshot* model = nullptr;  // the app's doll model's value
};

std::string brokenInvariant(const InvariantContext& ctx);

}  // namespace frontend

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
  std::string tip;                            // the words of the tool tip the mouse shows
  double width = 0, height = 0;               // the screen's
};

std::string brokenInvariant(const InvariantContext& ctx);

}  // namespace frontend

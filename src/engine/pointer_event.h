#pragma once

#include <functional>

namespace engine {

class Node;

// What a press or click handler learns: the button whose handlers run (the current target)
// and where it happened, in stage pixels and in the target's own units. The engine converts
// once, so handlers never work out positions themselves. A synthetic click happens at the
// target's origin.
struct PointerEvent {
  Node* currentTarget = nullptr;
  double stageX = 0, stageY = 0;
  double localX = 0, localY = 0;
  bool synthetic = false;
};

using PointerFn = std::function<void(const PointerEvent&)>;

}  // namespace engine

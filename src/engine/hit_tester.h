#pragma once

namespace engine {

class Node;

// Finds the node whose picture is drawn topmost at a stage point, skipping hidden nodes and
// nodes that ignore touches (with everything under them). A drawn picture blocks what lies
// beneath it, also when it belongs to no button.
class HitTester {
 public:
  virtual ~HitTester() = default;
  virtual Node* pick(Node& root, double x, double y) = 0;
};

// Uses the pictures' rectangles. The renderer's tester looks at their pixels instead.
class BoundsHitTester final : public HitTester {
 public:
  Node* pick(Node& root, double x, double y) override;
};

}  // namespace engine

#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/handler_list.h"
#include "engine/pointer_event.h"

namespace engine {

class Node;

// Behaviour attached by node name. A node's creation routines run when a node of that name is
// created (after its children); its page routines run each time it enters that page, also for
// the first page it is created on (after the creation routines).
class BehaviourRegistry {
 public:
  using Setup = std::function<void(Node&)>;

  void onCreate(std::string_view nodeName, Setup fn);
  void onPage(std::string_view nodeName, int page, Setup fn);
  // A click (or press) handler that every node of that name gets when it is created, however
  // often a page change creates it again. The key keeps it attached once per node.
  void onClick(std::string_view nodeName, HandlerKey key, PointerFn fn);
  void onPress(std::string_view nodeName, HandlerKey key, PointerFn fn);

  // Every node name that got a click or press handler: the buttons the app needs in the art.
  const std::set<std::string>& hookedButtons() const { return hooked_; }

  void runCreated(Node& node) const;
  void runEnteredPage(Node& node) const;

 private:
  std::unordered_map<std::string, std::vector<Setup>> created_;
  std::unordered_map<std::string, std::unordered_map<int, std::vector<Setup>>> pages_;
  std::set<std::string> hooked_;
};

}  // namespace engine

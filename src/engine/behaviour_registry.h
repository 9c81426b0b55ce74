#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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

  void runCreated(Node& node) const;
  void runEnteredPage(Node& node) const;

 private:
  std::unordered_map<std::string, std::vector<Setup>> created_;
  std::unordered_map<std::string, std::unordered_map<int, std::vector<Setup>>> pages_;
};

}  // namespace engine

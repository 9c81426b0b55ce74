/*
 * Keeps set-up routines by node name, page routines by page as well, and runs them in the order
 * they were registered. Click and press handlers are stored as creation routines, so they reach a
 * node only if they were registered before runCreated is called for it.
 */
#include "engine/behaviour_registry.h"

#include "engine/node.h"

namespace engine {

void BehaviourRegistry::onCreate(std::string_view nodeName, Setup fn) {
  created_[std::string(nodeName)].push_back(std::move(fn));
}

void BehaviourRegistry::onPage(std::string_view nodeName, int page, Setup fn) {
  pages_[std::string(nodeName)][page].push_back(std::move(fn));
}

void BehaviourRegistry::onClick(std::string_view nodeName, HandlerKey key, PointerFn fn) {
  hooked_.emplace(nodeName);
  // The routine keeps its own `fn` and passes it on without moving it, because it runs again for
  // each node created under the name.
  onCreate(nodeName, [key, fn = std::move(fn)](Node& n) { n.addClickHandler(key, fn); });
}

void BehaviourRegistry::onPress(std::string_view nodeName, HandlerKey key, PointerFn fn) {
  hooked_.emplace(nodeName);
  onCreate(nodeName, [key, fn = std::move(fn)](Node& n) { n.addPressHandler(key, fn); });
}

// Both runners call a copy: a set-up routine may register further behaviour, which would
// otherwise invalidate the vector being walked.
void BehaviourRegistry::runCreated(Node& node) const {
  auto it = created_.find(node.name());
  if (it == created_.end()) return;
  std::vector<Setup> fns = it->second;
  for (auto& fn : fns) fn(node);
}

void BehaviourRegistry::runEnteredPage(Node& node) const {
  auto it = pages_.find(node.name());
  if (it == pages_.end()) return;
  auto pit = it->second.find(node.page());
  if (pit == it->second.end()) return;
  std::vector<Setup> fns = pit->second;
  for (auto& fn : fns) fn(node);
}

}  // namespace engine

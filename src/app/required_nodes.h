#pragma once

#include <span>
#include <string_view>

namespace app {

// A node the app reaches by name, with what it must be.
struct NodeNeed {
  std::string_view name;
  bool button = false;
  int minPages = 1;
};

// Every node of both screens that the app's code reaches, checked against the art at start.
std::span<const NodeNeed> requiredNodes();

}  // namespace app

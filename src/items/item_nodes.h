#pragma once

#include <span>
#include <string>

namespace items {

// What the art must give the item selection, checked at start: the paged nodes with their
// least page counts, the groups, and every button the pages hook.
struct ItemNode {
  std::string name;
  bool button = false;
  int minPages = 1;
};
std::span<const ItemNode> itemNodes();

}  // namespace items

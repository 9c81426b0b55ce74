#pragma once

#include <climits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry.h"
#include "engine/picture.h"

namespace engine {

// What the code needs of a node of the art: checked once at load, so a missing or wrongly
// drawn node is reported with the file instead of failing later.
struct NodeRequirement {
  std::string name;     // searched anywhere in the art
  bool button = false;  // must be a button
  int minPages = 1;     // must have at least this many pages
};

// The art's description of a node: what a paged node creates fresh when a page appears.
// Immutable once loaded; live nodes point back at their definition.
struct NodeDef {
  std::string name;
  bool button = false;
  int pageCount = 1;
  // The pages of the parent this node is on (1-based, inclusive).
  int firstPage = 1;
  int lastPage = INT_MAX;
  Placement placement;
  bool visible = true;
  bool ignoreTouches = false;
  std::shared_ptr<const Picture> picture;
  std::vector<NodeDef> children;  // stacking order: later draws over earlier
  // Where it was read, for messages.
  std::string file;
  int line = 0;

  bool onPage(int page) const { return page >= firstPage && page <= lastPage; }
  const NodeDef* child(std::string_view childName) const {
    for (const auto& c : children)
      if (c.name == childName) return &c;
    return nullptr;
  }
  // Depth-first search of this definition and everything under it.
  const NodeDef* find(std::string_view defName) const {
    if (name == defName) return this;
    for (const auto& c : children)
      if (const NodeDef* d = c.find(defName)) return d;
    return nullptr;
  }
};

}  // namespace engine

#pragma once

#include <climits>
#include <memory>
#include <string>

#include "engine/node.h"
#include "engine/node_def.h"
#include "engine/picture.h"
#include "engine/stage.h"

namespace enginetest {

inline std::shared_ptr<const engine::Picture> rect(double w, double h, double x = 0, double y = 0) {
  return std::make_shared<engine::RectPicture>(engine::Rect{x, y, w, h}, 0xFF808080u);
}

// A definition drawn as a w x h rectangle placed at (x, y) in its parent.
inline engine::NodeDef rectDef(std::string name, double x, double y, double w, double h,
                               int firstPage = 1, int lastPage = INT_MAX) {
  engine::NodeDef d;
  d.name = std::move(name);
  d.placement = {x, y, 1, 1};
  d.picture = rect(w, h);
  d.firstPage = firstPage;
  d.lastPage = lastPage;
  return d;
}

// A runtime node with a picture, added to `parent`.
inline engine::Node& addRect(engine::Node& parent, std::string name, double x, double y, double w,
                             double h, bool button = false) {
  auto n = std::make_unique<engine::Node>(std::move(name));
  n->setPicture(rect(w, h));
  n->setPosition(x, y);
  n->setButton(button);
  return parent.addChild(std::move(n));
}

inline std::string childNames(const engine::Node& n) {
  std::string s;
  for (std::size_t i = 0; i < n.childCount(); ++i) {
    if (i) s += ",";
    s += n.childAt(i)->name();
  }
  return s;
}

}  // namespace enginetest

#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "art/art_library.h"
#include "engine/node.h"

namespace benchscene {

// Builds live nodes straight from the art's definitions (first page only), without a stage:
// drawing needs no behaviours.
inline std::unique_ptr<engine::Node> build(const engine::NodeDef& def) {
  auto n = std::make_unique<engine::Node>(def.name);
  n->setPosition(def.placement.x, def.placement.y);
  n->setScaleX(def.placement.scaleX);
  n->setScaleY(def.placement.scaleY);
  n->setVisible(def.visible);
  if (def.picture) n->setPicture(def.picture);
  for (const auto& c : def.children)
    if (c.onPage(1)) n->addChild(build(c));
  return n;
}

// The benchmark doll: 1080 x 1920, a backdrop, a body and 58 parts, each part tinted as the
// app tints them.
struct Doll {
  std::unique_ptr<art::ArtLibrary> art;
  std::unique_ptr<engine::Node> root;
  std::vector<engine::Node*> parts;

  Doll() {
    art = art::ArtLibrary::load(DOLL_FIXTURES "/render/doll.svg");
    const engine::NodeDef* doll = art->root("Doll");
    if (!doll) throw std::runtime_error("doll.svg has no Doll");
    root = build(*doll);
    for (std::size_t i = 0; i < root->childCount(); ++i) {
      engine::Node* part = root->childAt(i);
      if (i >= 1) {
        const double k = 0.6 + 0.4 * static_cast<double>(i % 5) / 4;
        part->setTint({k, 0.55 + 0.45 * static_cast<double>(i % 3) / 2.0,
                       1.0 - 0.3 * static_cast<double>(i % 4) / 3.0, 1, 0, 0, 0, 0});
      }
      parts.push_back(part);
    }
  }
  // The picture of a variant kept outside the doll.
  std::shared_ptr<const engine::Picture> variant(const char* name) const {
    const engine::NodeDef* d = art->find(name);
    if (!d || d->children.empty() || !d->children[0].picture)
      throw std::runtime_error(std::string("doll.svg has no variant ") + name);
    return d->children[0].picture;
  }
};

}  // namespace benchscene

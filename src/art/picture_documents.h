#pragma once

// Internal to the art layer: cuts the art's pictures out into standalone SVG documents.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "art/art_tree.h"
#include "engine/picture.h"

namespace art::detail {

// Makes the documents of one art, within one size budget for them all (the references must
// be resolved and checked for cycles first).
class PictureDocuments {
 public:
  explicit PictureDocuments(const ArtTree& tree);

  // The standalone document of a picture: namespaces, <defs> with every element it reaches
  // through references, then its content. For a picture node the content is its children in
  // a <g> that keeps its own attributes (fill, opacity, ...) but not its id, placement and
  // doll: attributes; a plain element is copied whole. Throws LoadError.
  std::shared_ptr<const engine::Picture> makePicture(int idx, bool pictureNode);

 private:
  std::vector<int> collectTargets(int idx);
  std::vector<int> outermostCopies(int idx, const std::vector<int>& targets) const;
  std::string writeDocument(const Elem& e, bool pictureNode, const std::vector<int>& copies);
  void checkCharacterReferences(const std::string& document, int line) const;
  bool hasStyles();

  const ArtTree& tree_;
  std::vector<unsigned> scanned_, targeted_;  // == stamp_: seen for the current picture
  unsigned stamp_ = 0;
  std::vector<int> styles_;
  bool stylesFound_ = false;
  std::size_t budget_;
};

}  // namespace art::detail

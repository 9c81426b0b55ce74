#pragma once

// Internal to the art layer: cuts the art's pictures out into standalone SVG documents.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "art/art_tree.h"
#include "engine/picture.h"

namespace art {
class SvgPicture;
}

namespace art::detail {

// Makes the documents of one art, within one size budget for them all (the references must
// be resolved and checked for cycles first).
class PictureDocuments {
 public:
  explicit PictureDocuments(const ArtTree& tree);

  // A picture to write: its element, whether it is a picture node, and whether it goes to be
  // parsed as soon as it is written.
  struct Job {
    int idx = 0;
    bool pictureNode = false;
    bool early = false;
  };
  // Writes the documents of these pictures on a few threads ahead of makePicture, which then
  // only takes them: writing them is half of loading the shipped art. The early ones come
  // first, largest first, each handed to `take` as soon as it is written without a problem.
  // A picture left out is written when made; its problems are reported by makePicture either
  // way, in the order the pictures are made.
  void writeAhead(std::vector<Job> jobs,
                  const std::function<void(std::shared_ptr<const SvgPicture>)>& take);

  // The standalone document of a picture: namespaces, <defs> with every element it reaches
  // through references, then its content. For a picture node the content is its children in
  // a <g> that keeps its own attributes (fill, opacity, ...) but not its id, placement and
  // doll: attributes; a plain element is copied whole. Throws LoadError.
  std::shared_ptr<const engine::Picture> makePicture(int idx, bool pictureNode);

 private:
  // Which elements the current picture has seen (== stamp); one set per thread.
  struct Marks {
    std::vector<unsigned> scanned, targeted;
    unsigned stamp = 0;
  };
  struct Written {
    bool pictureNode = false;
    std::string document;
    std::string problem;                  // what checkCharacters found
    std::shared_ptr<SvgPicture> picture;  // made already (it holds the document)
  };

  std::string write(int idx, bool pictureNode, Marks& marks) const;
  // The picture made before from the same document, or `made` (kept for those to come).
  std::shared_ptr<const SvgPicture> shared(std::shared_ptr<const SvgPicture> made);
  std::vector<int> collectTargets(int idx, Marks& marks) const;
  std::vector<int> outermostCopies(int idx, const std::vector<int>& targets,
                                   const Marks& marks) const;
  std::string writeDocument(const Elem& e, bool pictureNode, const std::vector<int>& copies) const;
  // What in the document XML forbids; empty when nothing.
  std::string checkCharacters(const std::string& document) const;
  void findStyles();

  const ArtTree& tree_;
  Marks marks_;
  std::unordered_map<int, Written> written_;
  // Pictures by their document: nodes that draw the same (a row of tile frames) share one
  // picture, so the renderer keeps one raster of it per scale instead of one per node.
  std::unordered_map<std::string_view, std::shared_ptr<const SvgPicture>> byDocument_;
  std::vector<int> styles_;
  bool stylesFound_ = false;
  std::size_t budget_;
};

}  // namespace art::detail

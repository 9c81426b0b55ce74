#pragma once

// Internal to the art layer: the references between the art's elements.

#include <cstdint>

#include "art/art_tree.h"

namespace art::detail {

// What one picture may expand to through references: librsvg gives up (slowly) far beyond it.
inline constexpr std::uint64_t kMaxExpandedElements = 100000;

// Fills Elem::refs from href="#id", xlink:href="#id" and url(#id) in any attribute (style
// included); throws LoadError for a reference to a missing id.
void resolveReferences(ArtTree& tree);

// Throws LoadError for a reference cycle; fills Elem::expanded (capped just past the limit).
void checkCycles(ArtTree& tree);

}  // namespace art::detail

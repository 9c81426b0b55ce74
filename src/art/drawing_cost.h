#pragma once

// Internal to the art layer: refuses what would make drawing a picture cost without bound.
// The art format has no use for filters, and its texts are short labels; a filter chain, a
// huge turbulence or a giant or endless text would otherwise stall or crash the drawing.

#include "art/art_tree.h"

namespace art::detail {

inline constexpr std::size_t kMaxTextCharacters = 500;       // in one <text>
inline constexpr std::size_t kMaxAllTextCharacters = 20000;  // in the whole file
inline constexpr double kMaxFontSize = 1000;                 // user units, transforms applied

// Throws LoadError (file, line, what) for any filter and for text beyond the limits.
void checkDrawingCost(const ArtTree& tree);

}  // namespace art::detail

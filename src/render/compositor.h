#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/bitmap.h"
#include "render/draw_list.h"
#include "render/int_rect.h"
#include "render/layer.h"

namespace render {

// Paints `region` of `target` afresh: the background (premultiplied), then the layer of every
// item of `list` that shows and touches it, in drawing order, blended OVER. Where a layer
// covers fully, what lies beneath it is skipped and the layer copied. Pixels outside `region`
// are left as they are.
void composite(const DrawList& list, const IntRect& region, std::uint32_t backgroundPremul,
               engine::Bitmap& target);
// The same into `target` holding only part of the screen, its top-left pixel at `origin`
// (the screen's pixels outside it are not painted).
void composite(const DrawList& list, const IntRect& region, std::uint32_t backgroundPremul,
               engine::Bitmap& target, IntPoint origin);
// The same for layers given in drawing order, outside any scene.
void composite(std::span<const Layer> layers, const IntRect& region, std::uint32_t backgroundPremul,
               engine::Bitmap& target);

// Merges overlapping rectangles until none overlaps, so each pixel is painted once.
void mergeOverlapping(std::vector<IntRect>& areas);

}  // namespace render

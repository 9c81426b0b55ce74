#pragma once

#include "art/svg_picture.h"
#include "engine/picture.h"

namespace render {

// The picture as vector art to rasterize, or null for any other kind.
inline const art::SvgPicture* vectorPicture(const engine::Picture* p) {
  return p && p->kind() == engine::PictureKind::vector ? static_cast<const art::SvgPicture*>(p)
                                                       : nullptr;
}

// The picture as a solid rectangle to fill, or null for any other kind.
inline const engine::RectPicture* solidPicture(const engine::Picture* p) {
  return p && p->kind() == engine::PictureKind::solid ? static_cast<const engine::RectPicture*>(p)
                                                      : nullptr;
}

// Drawn only on the thread that handles events: text builds per-thread font state (font maps,
// their fonts and glyph caches) in each thread that draws it, which kept worker threads would
// each hold for as long as the app runs.
inline bool drawnOnWorkers(const art::SvgPicture& p) { return !p.drawsText(); }

}  // namespace render

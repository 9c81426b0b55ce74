#pragma once

#include <cstdint>

#include "engine/geometry.h"

namespace engine {

// The kinds of picture the renderer tells apart: vector art it rasterizes, and solid
// rectangles it fills.
enum class PictureKind { vector, solid };

// What a node draws itself, under its children.
class Picture {
 public:
  virtual ~Picture() = default;
  // Extent of the drawing in the owning node's local units.
  virtual Rect bounds() const = 0;
  virtual PictureKind kind() const = 0;
};

// A solid rectangle made at run time (swatches): no art file, nothing rasterized until drawn.
// Many nodes can share one: give each node its colour through its tint instead.
class RectPicture final : public Picture {
 public:
  RectPicture(Rect rect, std::uint32_t argb) : rect_(rect), argb_(argb) {}
  Rect bounds() const override { return rect_; }
  PictureKind kind() const override { return PictureKind::solid; }
  // Straight (not premultiplied) 0xAARRGGBB.
  std::uint32_t argb() const { return argb_; }

 private:
  Rect rect_;
  std::uint32_t argb_;
};

}  // namespace engine

#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "engine/bitmap.h"
#include "engine/picture.h"

namespace art {

// A vector picture of the art, kept as a small standalone SVG document in the node's local
// units. librsvg parses it the first time its bounds or pixels are needed.
class SvgPicture final : public engine::Picture {
 public:
  SvgPicture(std::string document, std::string file, int line);
  ~SvgPicture() override;

  // Ink extent in local units. Parses on first use; an unparsable picture has empty bounds.
  engine::Rect bounds() const override;
  bool parsed() const;
  // Why librsvg could not read the picture (parses on first use); empty when it could.
  std::string error() const;
  const std::string& document() const { return document_; }
  const std::string& file() const { return file_; }
  int line() const { return line_; }

  // The picture drawn at scale (sx, sy): a premultiplied raster whose top-left pixel lies at
  // (originX, originY) in scaled local pixels (both whole numbers).
  struct Raster {
    engine::Bitmap bitmap;
    int originX = 0;
    int originY = 0;
  };
  // A rectangle in scaled local pixels.
  struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
  };
  Raster rasterize(double sx, double sy) const;
  // Only the part inside `clip` (a large backdrop of which the screen shows a part): the same
  // pixels as the whole raster there. Empty when the ink lies outside.
  Raster rasterize(double sx, double sy, const PixelRect& clip) const;
  // The whole raster's extent at scale (sx, sy), without drawing; empty when nothing is drawn.
  PixelRect extent(double sx, double sy) const;

 private:
  struct Parsed;
  const Parsed& parse() const;

  std::string document_;
  std::string file_;
  int line_;
  mutable std::once_flag once_;
  mutable std::unique_ptr<Parsed> parsed_;
};

}  // namespace art

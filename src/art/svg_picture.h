#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "engine/bitmap.h"
#include "engine/picture.h"

namespace art {

// A vector picture of the art, kept as a small standalone SVG document in the node's local
// units. librsvg parses it the first time its bounds or pixels are needed; the bounds stay,
// while the parsed document is kept only among the recently drawn (ParsedHandles) and parsed
// again when drawn after it went. Safe to draw from several threads at once.
class SvgPicture final : public engine::Picture {
 public:
  SvgPicture(std::string document, std::string file, int line);
  ~SvgPicture() override;

  // Ink extent in local units. Parses on first use; an unparsable picture has empty bounds.
  engine::Rect bounds() const override;
  engine::PictureKind kind() const override { return engine::PictureKind::vector; }
  bool parsed() const;
  // It holds text: drawing it builds the font state of the thread that draws it.
  bool drawsText() const { return drawsText_; }
  // Measures now, as bounds() would, for a picture soon to show: its parsed handle is kept
  // only where it fits beside those drawn lately, instead of pushing them out.
  void measureAhead() const;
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

  // Rows [row0, row0 + rows) of the raster of `part` (a part of the extent at (sx, sy)) drawn
  // into `pixels`, `part.w` pixels a row, cleared beforehand. Bands of one picture may be drawn
  // side by side, each thread with a parsed handle of its own. One band of all the rows gives
  // the pixels of rasterize(sx, sy, part); more bands may differ from those by a unit in a few
  // edge pixels, where cairo fills a shape cut by a band by another method than the whole.
  // False when librsvg cannot draw it.
  bool drawRows(double sx, double sy, const PixelRect& part, int row0, int rows,
                std::uint32_t* pixels) const;

 private:
  struct Measured;
  enum class Keep { handle, ifRoom };
  const Measured& measure(Keep keep = Keep::handle) const;
  enum class Drawn { nothing, failed, all };
  Drawn draw(std::uint32_t* pixels, int width, int height, int x0, int y0, double sx,
             double sy) const;
  // A parsed handle for this drawing only: a kept one, or one parsed now.
  class Handle;

  std::string document_;
  std::string file_;
  int line_;
  bool drawsText_;
  mutable std::once_flag once_;
  mutable std::unique_ptr<Measured> measured_;
};

// The fonts librsvg laid text out with on this thread (the one that draws text) are let go
// once many text pictures were drawn since the last time, so that a long run of new sizes
// does not keep a font for each. Call it when the app goes idle.
void releaseFontCaches();

}  // namespace art

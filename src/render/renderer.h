#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/bitmap.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "render/compositor.h"
#include "render/draw_list.h"
#include "render/raster_cache.h"

namespace render {

class AheadDrawer;

// Draws a scene into a bitmap. Pictures are rasterized once per effective scale and kept;
// colour transforms are applied to the kept raster; layers are composited at whole-pixel
// offsets. Between two frames into the same target only the area whose layers changed is
// recomposited.
class Renderer {
 public:
  Renderer();
  ~Renderer();

  // Draws `root` (placed as in the scene, in pixels of the target) into `target`, resized to
  // w x h when it differs, over `backgroundArgb` (straight 0xAARRGGBB). The window's frames.
  void draw(const engine::Node& root, int w, int h, std::uint32_t backgroundArgb,
            engine::Bitmap& target);
  // The same for a frame no one sees (headless, between captures): everything a frame does
  // to the cache and the hit test's layers, its pixels composited a band at a time and let go.
  // The next draw() paints its whole target.
  void drawUnseen(const engine::Node& root, int w, int h, std::uint32_t backgroundArgb);
  // A fresh full frame of `root` that starts from opaque white (a saved picture).
  engine::Bitmap capture(const engine::Node& root, int w, int h);

  // Rasterizes now, at their current effective scale times `factor`, the pictures under
  // `node` (hidden ones included), so that a later change that shows them, or scales `node`
  // by `factor`, only composites.
  void drawAheadNow(const engine::Node& node, double factor = 1);

  // `node` has just been scaled by `factor` (a zoom): its pictures are rasterized at the new
  // scale on worker threads, and until each is made the frames draw the raster of the old
  // scale resized in its place (made by the next frame). Returns at once. A frame notices a
  // zoom by itself: this only starts the work before it.
  void drawAhead(const engine::Node& node, double factor);
  // Puts the rasters drawn ahead so far in place; true when the next frame may differ.
  bool collectDrawnAhead();
  // Waits for everything drawAhead() started, then puts it in place.
  void finishDrawingAhead();
  // The same, after starting to draw ahead what under `root` (the frames' root, to be drawn
  // at w x h) now shows at a new scale: when no frame comes between (headless), a zoom is
  // drawn on the workers too.
  void finishDrawingAhead(const engine::Node& root, int w, int h);
  bool drawingAhead() const;
  // On: a frame of a new size (a window being resized) shows the rasters already held, resized
  // pixel by pixel, while its pictures are drawn sharp on worker threads, as a zoom does. Off
  // (the default, headless): every frame is drawn sharp, so pictures never depend on timing.
  // While on, what a frame queued to draw ahead waits for releaseDrawingAhead(): the window
  // puts the frame on the screen first, and lets a drag settle before drawing sharp.
  void setQuickResizes(bool on) { quickResizes_ = on; }
  void releaseDrawingAhead();
  // The last draw() into `target` at w x h still stands, as far as the renderer knows: nothing
  // drawn ahead arrived since. Whether the scene changed is the caller's to know.
  bool frameCurrent(const engine::Bitmap& target, int w, int h) const;
  // The same for the last drawUnseen() at w x h.
  bool unseenFrameCurrent(int w, int h) const;
  // Bytes of every raster held: the cache's, the frame's, the stand-ins and what is drawn
  // ahead. Memory bounds are checked against this, not the cache alone.
  std::size_t heldBytes() const;

  RasterCache& cache() { return *cache_; }
  // The draw list of `root`, brought up to date: the frames' own when `root` is theirs (or,
  // with `adopt`, when no frame was drawn yet), else one kept for other roots.
  const DrawList& listFor(const engine::Node& root, bool adopt);

  // Forgets the previous frame: the next draw() paints the whole target. Needed when someone
  // else painted on the target between frames.
  void invalidate();
  // Pixels painted by the last draw() (0 when nothing changed), for tests and benchmarks.
  std::int64_t lastRedrawnPixels() const { return lastRedrawn_; }
  // The areas draw() painted since the last call, disjoint: what a window must present.
  // A frame drawn whole (the first, a new size) gives the whole target.
  std::vector<IntRect> takeDamage();

 private:
  struct Frame;
  void drawInto(const engine::Node& root, int w, int h, std::uint32_t backgroundArgb,
                engine::Bitmap* target);
  // What every frame does once painted: remembers it, marks and trims the cache.
  void frameDrawn(const engine::Node& root, int w, int h, std::uint32_t backgroundArgb,
                  const engine::Bitmap* target, const std::vector<IntRect>& areas);
  std::unique_ptr<RasterCache> cache_;
  void addDamage(const IntRect& area);

  std::unique_ptr<AheadDrawer> ahead_;  // after the cache: its workers stop first
  DrawList list_;                       // the frames' root
  DrawList other_;                      // any other root a hit test is asked about
  std::unique_ptr<Frame> last_;
  std::int64_t lastRedrawn_ = 0;
  std::vector<IntRect> damage_;
  std::vector<RasterPtr> held_;  // the rasters of the frame being drawn, while it is
  std::vector<std::pair<const engine::Node*, int>> screens_;  // the top nodes' pages
  bool arrived_ = false;  // rasters drawn ahead arrived since the last draw
  bool quickResizes_ = false;
};

// A new bitmap holding the rectangle (x, y, w, h) of `src`; parts outside `src` are transparent.
engine::Bitmap crop(const engine::Bitmap& src, int x, int y, int w, int h);

}  // namespace render

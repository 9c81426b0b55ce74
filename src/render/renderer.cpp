#include "render/renderer.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "art/svg_picture.h"
#include "engine/picture.h"
#include "engine/row_bands.h"
#include "render/ahead_drawer.h"
#include "render/color_transform_apply.h"
#include "render/compositor.h"
#include "render/draw_list.h"
#include "render/parallel_misses.h"
#include "render/picture_kinds.h"
#include "render/raster_cache.h"

namespace render {
namespace {

constexpr int kMaxSide = engine::kMaxSurfaceSide;

// A large area is composited in bands of rows side by side. Each pixel is blended from the
// layers over it alone, so the bands give the pixels of one pass.
constexpr long long kBandPixels = 128LL * 1024;
constexpr int kMaxCompositeBands = 8;

void compositeInBands(const DrawList& list, const IntRect& area, std::uint32_t bg,
                      engine::Bitmap& target) {
  const IntRect a = area.intersected({0, 0, target.width, target.height});
  if (a.empty()) return;
  const int minRows = static_cast<int>(std::max<long long>(1, kBandPixels / a.w));
  engine::inRowBands(a.h, minRows, kMaxCompositeBands, [&](const engine::RowBand& b) {
    composite(list, {a.x, a.y + b.y0, a.w, b.y1 - b.y0}, bg, target);
  });
}

bool fitsTarget(const engine::Bitmap& target, int w, int h) {
  return target.width == w && target.height == h &&
         target.pixels.size() == static_cast<std::size_t>(w) * h;
}

// A frame no one sees (headless, between captures) is composited as the window's would be,
// in bands side by side, but each band a few rows at a time into a small bitmap of its own:
// no screen-size target is kept for it.
constexpr long long kUnseenChunkPixels = 64LL * 1024;

void compositeUnseen(const DrawList& list, const IntRect& area, std::uint32_t bg) {
  if (area.empty()) return;
  const int minRows = static_cast<int>(std::max<long long>(1, kBandPixels / area.w));
  const int rows = static_cast<int>(std::max<long long>(1, kUnseenChunkPixels / area.w));
  engine::inRowBands(area.h, minRows, kMaxCompositeBands, [&](const engine::RowBand& b) {
    engine::Bitmap chunk(area.w, std::min(rows, b.y1 - b.y0));
    for (int y = area.y + b.y0; y < area.y + b.y1; y += rows) {
      const IntRect part{area.x, y, area.w, std::min(rows, area.y + b.y1 - y)};
      composite(list, part, bg, chunk, {part.x, part.y});
    }
  });
}

void checkSize(int w, int h, const char* what) {
  if (w > kMaxSide || h > kMaxSide)
    throw std::invalid_argument(std::string(what) + ": size " + std::to_string(w) + "x" +
                                std::to_string(h) + " is larger than " + std::to_string(kMaxSide) +
                                " pixels a side");
}

// Binds to each item of a frame its layer: the raster (tinted) or colour it shows, placed and
// clipped to the w x h target. Where a layer differs from the last frame's, both areas are
// noted in `changed` (when given): what the frame repaints.
class LayerBinder {
 public:
  LayerBinder(RasterCache& cache, int w, int h, std::vector<RasterPtr>& held,
              std::vector<IntRect>* changed)
      : cache_(cache), bounds_{0, 0, w, h}, held_(held), changed_(changed) {}

  void bind(DrawList& list) {
    // What no longer shows left its place in the list's update (its vacated areas).
    std::vector<DrawItem>& items = list.items();
    for (std::uint32_t i : list.shown()) {
      DrawItem& item = items[i];
      note(item.layer, layerOf(item));
    }
  }

 private:
  void note(Layer& was, const Layer& now) {
    if (changed_ && !(was == now)) {
      if (!was.rect.empty()) changed_->push_back(was.rect);
      if (!now.rect.empty()) changed_->push_back(now.rect);
    }
    was = now;
  }

  Layer layerOf(const DrawItem& item) {
    const engine::Placement& g = item.placement;
    const engine::ColorTransform& t = item.tint;
    const auto& pic = item.node->picture();
    Layer layer;
    if (invisibleTint(t)) return layer;
    if (const auto* rect = solidPicture(pic.get())) {
      layer.solid = transformStraight(rect->argb(), t);
      layer.rect = snappedRect(rect->bounds(), g).intersected(bounds_);
      if ((layer.solid >> 24) == 0) layer.rect = {};
      return layer;
    }
    const int ox = item.originX, oy = item.originY;
    const IntRect visible{bounds_.x - ox, bounds_.y - oy, bounds_.w, bounds_.h};
    // Off screen nothing is worth making (a pixel of slack for the raster's rounding).
    if (!snappedRect(pic->bounds(), g).outset(1).intersects(bounds_)) return layer;
    RasterPtr raster = cache_.tinted(pic, g.scaleX, g.scaleY, t, &visible);
    if (!raster) return layer;
    layer.raster = raster.get();
    const int x = ox + layer.raster->originX(), y = oy + layer.raster->originY();
    const IntRect rect =
        IntRect{x, y, layer.raster->width(), layer.raster->height()}.intersected(bounds_);
    if (rect.empty()) return Layer{};
    layer.rasterId = layer.raster->id();
    layer.x = x;
    layer.y = y;
    layer.rect = rect;
    held_.push_back(std::move(raster));
    return layer;
  }

  RasterCache& cache_;
  IntRect bounds_;
  std::vector<RasterPtr>& held_;
  std::vector<IntRect>* changed_;
};

// What the frame will reuse, marked before anything new is made: a trim then can drop the
// rest first, so a frame that needs many new rasters (a zoom) does not hold both sets.
void touchShown(RasterCache& cache, const DrawList& list) {
  for (std::uint32_t i : list.shown())
    if (const DrawItem& item = list.items()[i]; !invisibleTint(item.tint))
      cache.touch(item.picture, item.placement.scaleX, item.placement.scaleY, item.tint);
}

// Binds the layers of a frame; `held` keeps their rasters until the frame lets them go.
void bindLayers(RasterCache& cache, DrawList& drawn, int w, int h, std::vector<RasterPtr>& held,
                std::vector<IntRect>* changed) {
  touchShown(cache, drawn);
  cache.trim();
  LayerBinder(cache, w, h, held, changed).bind(drawn);
}

// The frame lets its rasters go: they are the cache's to keep or drop, so a frame that
// replaces many (a zoom) never holds the old and the new. The next compares layers by id.
void releaseRasters(DrawList& drawn, std::vector<RasterPtr>& held) {
  for (std::uint32_t i : drawn.shown()) drawn.items()[i].layer.raster = nullptr;
  held.clear();
}

// Everything the scene holds, shown or hidden, at its current scale: what a tap can show
// without building new nodes.
void markShowable(RasterCache& cache, const DrawList& list) {
  for (const DrawItem& item : list.items())
    if (item.picture)
      cache.markShowable(item.picture, item.placement.scaleX, item.placement.scaleY);
}

// A picture shown at twice its size or more, or half or less, is a zoom, not a change of
// layout: its new rasters are drawn ahead and the first frame shows stand-ins (a pixel
// doubled or halved). Smaller steps are drawn sharp in the frame itself. A little slack for
// the rounding of scales multiplied down the tree.
constexpr double kZoomAtLeast = 2 * (1 - 1e-6);

// With `anyStep` (a window's new size) every change of scale counts: the first frame of the
// new size is not held up by drawing its pictures sharp.
std::vector<AheadDrawer::Item> zooms(DrawList& list, bool anyStep = false) {
  std::vector<AheadDrawer::Item> out;
  for (const DrawList::Rescale& r : list.takeRescaled()) {
    const DrawItem& item = list.items()[r.item];
    const double fx = item.placement.scaleX / r.fromSx, fy = item.placement.scaleY / r.fromSy;
    const bool larger = fx >= kZoomAtLeast && fy >= kZoomAtLeast;
    const bool smaller = fx > 0 && fy > 0 && fx <= 1 / kZoomAtLeast && fy <= 1 / kZoomAtLeast;
    const bool step = anyStep && fx > 0 && fy > 0 && (fx != 1 || fy != 1);
    if (larger || smaller || step) out.push_back({item, item.node->picture(), r.fromSx, r.fromSy});
  }
  return out;
}

// The areas to repaint, from the layers that changed and the places vacated, on a w x h target.
std::vector<IntRect> areasToRedraw(std::vector<IntRect> areas, int w, int h) {
  const IntRect whole{0, 0, w, h};
  for (auto& a : areas) a = a.intersected(whole);
  std::erase_if(areas, [](const IntRect& a) { return a.empty(); });
  mergeOverlapping(areas);
  long long sum = 0;
  for (const auto& a : areas) sum += a.area();
  // Past about half the frame, one pass over everything is cheaper than many partial ones.
  if (sum * 2 > whole.area()) areas.assign(1, whole);
  return areas;
}

}  // namespace

struct Renderer::Frame {
  const engine::Bitmap* target = nullptr;
  const std::uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  std::uint32_t background = 0;
};

Renderer::Renderer()
    : cache_(std::make_unique<RasterCache>()), ahead_(std::make_unique<AheadDrawer>(*cache_)) {
  cache_->setMissHook([p = ahead_.get()](const std::shared_ptr<const engine::Picture>& pic,
                                         double sx, double sy) { return p->standIn(pic, sx, sy); });
  cache_->setTintMissHook([p = ahead_.get()](const std::shared_ptr<const engine::Picture>& pic,
                                             double sx, double sy,
                                             const engine::ColorTransform& t) {
    return p->tintedStandIn(pic, sx, sy, t);
  });
}
Renderer::~Renderer() = default;

void Renderer::invalidate() { last_.reset(); }

void Renderer::draw(const engine::Node& root, int w, int h, std::uint32_t backgroundArgb,
                    engine::Bitmap& target) {
  drawInto(root, w, h, backgroundArgb, &target);
}

void Renderer::drawUnseen(const engine::Node& root, int w, int h, std::uint32_t backgroundArgb) {
  drawInto(root, w, h, backgroundArgb, nullptr);
}

void Renderer::drawInto(const engine::Node& root, int w, int h, std::uint32_t backgroundArgb,
                        engine::Bitmap* target) {
  checkSize(w, h, "draw");
  w = std::max(w, 0);
  h = std::max(h, 0);
  // A target of another size is made anew below: its old pixels go now, not after the new
  // rasters of the new size are drawn beside them.
  if (target && !fitsTarget(*target, w, h)) *target = engine::Bitmap();
  cache_->followScreen(w, h);  // trimmed below, once the frame marked what it reuses
  list_.update(root);
  const DrawList& drawn = list_;
  // What shows at a new scale (a zoom) is drawn ahead, between frames as far as the cache is
  // concerned: the last frame's rasters are still marked.
  const bool resized = quickResizes_ && last_ && (last_->width != w || last_->height != h);
  if (std::vector<AheadDrawer::Item> zoomed = zooms(list_, resized); !zoomed.empty())
    ahead_->queue(zoomed, w, h);
  cache_->beginFrame();
  // While a zoom's rasters are on the way its own workers have the machine.
  if (ahead_->busy()) {
    ahead_->makeStandIns();
    ahead_->dropSuperseded();  // sizes passed during a drag are not drawn sharp
  } else {
    // What the frame reuses is marked first, so the room made for the new rasters spares it.
    touchShown(*cache_, drawn);
    rasterizeMissesInParallel(*cache_, drawn, w, h);
  }
  const bool sameTarget =
      last_ && last_->target == target && last_->width == w && last_->height == h &&
      last_->background == backgroundArgb &&
      (!target || (fitsTarget(*target, w, h) && last_->pixels == target->pixels.data()));
  std::vector<IntRect> changed = list_.takeVacated();
  bindLayers(*cache_, list_, w, h, held_, &changed);
  if (target && !fitsTarget(*target, w, h)) *target = engine::Bitmap(w, h);

  const std::vector<IntRect> areas =
      sameTarget ? areasToRedraw(std::move(changed), w, h) : std::vector<IntRect>{{0, 0, w, h}};
  const std::uint32_t bg = premultiply(backgroundArgb);
  lastRedrawn_ = 0;
  for (const IntRect& a : areas) {
    if (target)
      compositeInBands(list_, a, bg, *target);
    else
      compositeUnseen(list_, a, bg);
    lastRedrawn_ += a.area();
  }
  releaseRasters(list_, held_);
  frameDrawn(root, w, h, backgroundArgb, target, areas);
}

void Renderer::frameDrawn(const engine::Node& root, int w, int h, std::uint32_t backgroundArgb,
                          const engine::Bitmap* target, const std::vector<IntRect>& areas) {
  if (!last_) last_ = std::make_unique<Frame>();
  last_->target = target;
  last_->pixels = target ? target->pixels.data() : nullptr;
  last_->width = w;
  last_->height = h;
  last_->background = backgroundArgb;
  if (target)
    for (const IntRect& a : areas) addDamage(a);
  markShowable(*cache_, list_);
  cache_->showablesMarked();
  // A switch of screen (a new page of a node at the top) leaves nothing to go back to: what
  // the new scene cannot show goes now, not as the shares fill.
  std::vector<std::pair<const engine::Node*, int>> screens;
  screens.emplace_back(&root, root.page());
  for (std::size_t i = 0; i < root.childCount(); ++i)
    screens.emplace_back(root.childAt(i), root.childAt(i)->page());
  if (!screens_.empty() && screens != screens_) cache_->dropUnshowable();
  screens_ = std::move(screens);
  cache_->trim();
  arrived_ = false;
  // What a zoom queued is made once its first frame is out; a window's own frames let it go
  // once they are on the screen (releaseDrawingAhead).
  if (!quickResizes_) ahead_->release();
}

void Renderer::addDamage(const IntRect& area) {
  if (area.empty()) return;
  IntRect a = area;
  // Overlapping areas merge, so each pixel is presented once.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < damage_.size(); ++i)
      if (damage_[i].intersects(a)) {
        a = a.united(damage_[i]);
        damage_.erase(damage_.begin() + static_cast<std::ptrdiff_t>(i));
        merged = true;
        break;
      }
  }
  damage_.push_back(a);
}

std::vector<IntRect> Renderer::takeDamage() {
  std::vector<IntRect> out;
  out.swap(damage_);
  return out;
}

engine::Bitmap Renderer::capture(const engine::Node& root, int w, int h) {
  checkSize(w, h, "capture");
  w = std::max(w, 0);
  h = std::max(h, 0);
  // A capture (a saved picture) is rare: it binds layers in a copy of the frames' list, whose
  // own stay as the last frame drew them, or in a list of its own for another root.
  DrawList own;
  if (list_.root() == &root) {
    list_.update(root);
    own = list_;
  } else {
    own.update(root);
  }
  cache_->beginFrame();
  engine::Bitmap out(w, h);
  std::vector<RasterPtr> held;
  bindLayers(*cache_, own, w, h, held, nullptr);
  compositeInBands(own, {0, 0, w, h}, 0xFFFFFFFFu, out);
  releaseRasters(own, held);
  cache_->trim();
  return out;
}

const DrawList& Renderer::listFor(const engine::Node& root, bool adopt) {
  // The frame's root keeps its list; another has its own.
  DrawList& list = list_.root() == &root || (adopt && !list_.root()) ? list_ : other_;
  list.update(root);
  return list;
}

void Renderer::drawAheadNow(const engine::Node& node, double factor) {
  DrawList under;
  under.update(node);
  for (const DrawItem& item : under.items())
    if (item.picture && !invisibleTint(item.tint))
      cache_->tinted(item.node->picture(), item.placement.scaleX * factor,
                     item.placement.scaleY * factor, item.tint);
  cache_->trim();  // what was just drawn counts as in use until the next frame
}

void Renderer::drawAhead(const engine::Node& node, double factor) {
  if (!(factor > 0) || !std::isfinite(factor)) return;
  DrawList under;
  under.update(node);
  std::vector<AheadDrawer::Item> items;
  for (std::uint32_t i : under.shown()) {
    const DrawItem& item = under.items()[i];
    items.push_back({item, item.node->picture(), item.placement.scaleX / factor,
                     item.placement.scaleY / factor});
  }
  // Stand-ins are cut to the screen of the last frame; before any, nothing is cut.
  constexpr int kUncut = 1 << 29;
  ahead_->queue(items, last_ ? last_->width : kUncut, last_ ? last_->height : kUncut);
}

void Renderer::finishDrawingAhead(const engine::Node& root, int w, int h) {
  if (list_.root() == &root) {
    list_.update(root);
    if (std::vector<AheadDrawer::Item> zoomed = zooms(list_); !zoomed.empty()) {
      // No frame comes between to let go of what the last one showed and the scene no longer
      // does (a box closed since, the old scale): it goes first, as a frame would let it go,
      // not after the zoom's rasters are drawn beside it.
      cache_->beginFrame();
      touchShown(*cache_, list_);
      cache_->trim();
      ahead_->queue(zoomed, w, h);
    }
  }
  finishDrawingAhead();
}

bool Renderer::collectDrawnAhead() {
  const bool any = ahead_->collect();
  arrived_ |= any;
  return any;
}
void Renderer::finishDrawingAhead() {
  if (!ahead_->busy()) return;
  ahead_->finish();
  arrived_ = true;
}
bool Renderer::frameCurrent(const engine::Bitmap& target, int w, int h) const {
  return last_ && !arrived_ && !ahead_->busy() && last_->target == &target && last_->width == w &&
         last_->height == h && last_->pixels == target.pixels.data();
}
bool Renderer::unseenFrameCurrent(int w, int h) const {
  return last_ && !arrived_ && !ahead_->busy() && !last_->target && last_->width == w &&
         last_->height == h;
}
std::size_t Renderer::heldBytes() const { return Raster::liveBytes() + ahead_->drawingBytes(); }
bool Renderer::drawingAhead() const { return ahead_->busy(); }
void Renderer::releaseDrawingAhead() { ahead_->release(); }

engine::Bitmap crop(const engine::Bitmap& src, int x, int y, int w, int h) {
  checkSize(w, h, "crop");
  engine::Bitmap out(std::max(w, 0), std::max(h, 0));
  constexpr int kFar = 1 << 30;  // keeps the rectangle arithmetic from overflowing
  if (out.empty() || src.empty() || x < -kFar || x > kFar || y < -kFar || y > kFar) return out;
  const IntRect from =
      IntRect{x, y, out.width, out.height}.intersected({0, 0, src.width, src.height});
  for (int row = from.y; row < from.bottom(); ++row) {
    const std::uint32_t* s = src.pixels.data() + static_cast<std::size_t>(row) * src.width;
    std::uint32_t* d = out.pixels.data() + static_cast<std::size_t>(row - y) * out.width;
    std::copy(s + from.x, s + from.right(), d + (from.x - x));
  }
  return out;
}

}  // namespace render

#include "render/compositor.h"

#include <cairo.h>

#include <algorithm>

namespace render {
namespace {

// At -O2 GCC leaves a fill of unknown length scalar; blocks of a fixed length vectorize.
void fillRow(std::uint32_t* row, int n, std::uint32_t value) {
  constexpr int kBlock = 16;
  int i = 0;
  for (; i + kBlock <= n; i += kBlock)
    for (int k = 0; k < kBlock; ++k) row[i + k] = value;
  for (; i < n; ++i) row[i] = value;
}

// `target`'s top-left pixel lies at `origin`; `r` is within it.
void fillRect(engine::Bitmap& target, IntPoint origin, const IntRect& r, std::uint32_t value) {
  for (int y = r.y; y < r.bottom(); ++y)
    fillRow(target.pixels.data() + static_cast<std::size_t>(y - origin.y) * target.width +
                (r.x - origin.x),
            r.w, value);
}

void drawLayer(cairo_t* cr, const Layer& layer, const IntRect& area) {
  if (!layer.raster) {
    const std::uint32_t c = layer.solid;
    cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                          (c & 0xFF) / 255.0, (c >> 24) / 255.0);
    cairo_rectangle(cr, area.x, area.y, area.w, area.h);
    cairo_fill(cr);
    return;
  }
  // Each kept piece where it meets the area; what a raster left out is 0 and adds nothing, and
  // where the area is fully covered (a copy) the pieces tile it.
  for (const Raster::Piece& p : layer.raster->pieces()) {
    const IntRect at{layer.x + p.rect.x, layer.y + p.rect.y, p.rect.w, p.rect.h};
    const IntRect part = at.intersected(area);
    if (part.empty()) continue;
    cairo_set_source_surface(cr, p.surface, at.x, at.y);
    cairo_rectangle(cr, part.x, part.y, part.w, part.h);
    cairo_fill(cr);
  }
}

// The layers of a frame, read where they lie: the shown items of a draw list, or plain layers.
struct ShownLayers {
  const DrawList& list;
  std::size_t size() const { return list.shown().size(); }
  const Layer& operator[](std::size_t i) const { return list.items()[list.shown()[i]].layer; }
};
struct PlainLayers {
  std::span<const Layer> layers;
  std::size_t size() const { return layers.size(); }
  const Layer& operator[](std::size_t i) const { return layers[i]; }
};

template <class Layers>
class Painter {
 public:
  Painter(const Layers& list, std::uint32_t background, engine::Bitmap& target, IntPoint origin)
      : list_(list), background_(background), target_(target), origin_(origin) {}
  ~Painter() {
    if (!cr_) return;
    cairo_destroy(cr_);
    cairo_surface_flush(surface_);
    cairo_surface_destroy(surface_);
  }

  void paint(const IntRect& area, int depth = 0) {
    if (area.empty()) return;
    // The topmost layer that fully covers much of the area: beneath it nothing shows, so that
    // part starts with a copy of it; the rest of the area (up to four strips) goes on its own.
    // An eighth is enough to pay: the editor's opaque panels each cover about that of the
    // screen, and every pixel they cover is then written once instead of filled and copied
    // (a whole 2160 x 3840 frame went from 21 to 16.5 ms).
    constexpr int kMaxSplits = 8;
    for (std::size_t i = list_.size(); depth < kMaxSplits && i-- > 0;) {
      if (list_[i].rect.empty() || !list_[i].rect.intersects(area)) continue;
      const IntRect inner = list_[i].opaqueRect().intersected(area);
      if (inner.area() * 8 < area.area()) continue;
      paintFrom(i, inner);
      if (inner == area) return;
      paint({area.x, area.y, area.w, inner.y - area.y}, depth + 1);
      paint({area.x, inner.bottom(), area.w, area.bottom() - inner.bottom()}, depth + 1);
      paint({area.x, inner.y, inner.x - area.x, inner.h}, depth + 1);
      paint({inner.right(), inner.y, area.right() - inner.right(), inner.h}, depth + 1);
      return;
    }
    fillRect(target_, origin_, area, background_);
    for (std::size_t i = 0; i < list_.size(); ++i) over(list_[i], area);
  }

 private:
  // `first` covers all of `area`.
  void paintFrom(std::size_t first, const IntRect& area) {
    const Layer& base = list_[first];
    if (!base.raster) {
      fillRect(target_, origin_, area, base.solid);  // opaque: straight and premultiplied agree
    } else {
      cairo_t* cr = context();
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      drawLayer(cr, base, area);
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    for (std::size_t i = first + 1; i < list_.size(); ++i) over(list_[i], area);
  }

  void over(const Layer& layer, const IntRect& area) {
    const IntRect part = layer.rect.intersected(area);
    if (part.empty()) return;
    drawLayer(context(), layer, part);
  }

  cairo_t* context() {
    if (!cr_) {
      surface_ = cairo_image_surface_create_for_data(
          reinterpret_cast<unsigned char*>(target_.pixels.data()), CAIRO_FORMAT_ARGB32,
          target_.width, target_.height, target_.width * 4);
      cairo_surface_set_device_offset(surface_, -origin_.x, -origin_.y);
      cr_ = cairo_create(surface_);
      cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    }
    return cr_;
  }

  const Layers& list_;
  std::uint32_t background_;
  engine::Bitmap& target_;
  IntPoint origin_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

template <class Layers>
void compositeLayers(const Layers& layers, const IntRect& region, std::uint32_t backgroundPremul,
                     engine::Bitmap& target, IntPoint origin = {}) {
  const IntRect area = region.intersected({origin.x, origin.y, target.width, target.height});
  if (area.empty()) return;
  Painter<Layers>(layers, backgroundPremul, target, origin).paint(area);
}

}  // namespace

void composite(const DrawList& list, const IntRect& region, std::uint32_t backgroundPremul,
               engine::Bitmap& target) {
  compositeLayers(ShownLayers{list}, region, backgroundPremul, target);
}

void composite(const DrawList& list, const IntRect& region, std::uint32_t backgroundPremul,
               engine::Bitmap& target, IntPoint origin) {
  compositeLayers(ShownLayers{list}, region, backgroundPremul, target, origin);
}

void composite(std::span<const Layer> layers, const IntRect& region, std::uint32_t backgroundPremul,
               engine::Bitmap& target) {
  compositeLayers(PlainLayers{layers}, region, backgroundPremul, target);
}

void mergeOverlapping(std::vector<IntRect>& areas) {
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < areas.size() && !merged; ++i)
      for (std::size_t j = i + 1; j < areas.size(); ++j)
        if (areas[i].intersects(areas[j])) {
          areas[i] = areas[i].united(areas[j]);
          areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
          break;
        }
  }
}

}  // namespace render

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

void fillRect(engine::Bitmap& target, const IntRect& r, std::uint32_t value) {
  for (int y = r.y; y < r.bottom(); ++y)
    fillRow(target.pixels.data() + static_cast<std::size_t>(y) * target.width + r.x, r.w, value);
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

}  // namespace

namespace {

class Painter {
 public:
  Painter(const DisplayList& list, std::uint32_t background, engine::Bitmap& target)
      : list_(list), background_(background), target_(target) {}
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
      if (!list_[i].rect.intersects(area)) continue;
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
    fillRect(target_, area, background_);
    for (std::size_t i = 0; i < list_.size(); ++i) over(list_[i], area);
  }

 private:
  // `first` covers all of `area`.
  void paintFrom(std::size_t first, const IntRect& area) {
    const Layer& base = list_[first];
    if (!base.raster) {
      fillRect(target_, area, base.solid);  // opaque: straight and premultiplied agree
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
      cr_ = cairo_create(surface_);
      cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    }
    return cr_;
  }

  const DisplayList& list_;
  std::uint32_t background_;
  engine::Bitmap& target_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

}  // namespace

void composite(const DisplayList& list, const IntRect& region, std::uint32_t backgroundPremul,
               engine::Bitmap& target) {
  const IntRect area = region.intersected({0, 0, target.width, target.height});
  if (area.empty()) return;
  Painter(list, backgroundPremul, target).paint(area);
}

std::vector<IntRect> changedAreas(const DisplayList& before, const DisplayList& after) {
  std::size_t head = 0;
  while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
  std::size_t tail = 0;
  while (tail < before.size() - head && tail < after.size() - head &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
    ++tail;
  const std::size_t n = before.size() - head - tail, m = after.size() - head - tail;

  // Within the differing middle, layers that stay in the same stacking order keep their pixels
  // too: a longest common subsequence finds them when the middle is small.
  std::vector<bool> keptBefore(n, false), keptAfter(m, false);
  if (n > 0 && m > 0 && n * m <= 65536) {
    std::vector<std::uint16_t> len((n + 1) * (m + 1), 0);
    auto L = [&](std::size_t i, std::size_t j) -> std::uint16_t& { return len[i * (m + 1) + j]; };
    for (std::size_t i = n; i-- > 0;)
      for (std::size_t j = m; j-- > 0;)
        L(i, j) = before[head + i] == after[head + j] ? L(i + 1, j + 1) + 1
                                                      : std::max(L(i + 1, j), L(i, j + 1));
    for (std::size_t i = 0, j = 0; i < n && j < m;) {
      if (before[head + i] == after[head + j]) {
        keptBefore[i++] = true;
        keptAfter[j++] = true;
      } else if (L(i + 1, j) >= L(i, j + 1)) {
        ++i;
      } else {
        ++j;
      }
    }
  }

  std::vector<IntRect> areas;
  for (std::size_t i = 0; i < n; ++i)
    if (!keptBefore[i] && !before[head + i].rect.empty()) areas.push_back(before[head + i].rect);
  for (std::size_t j = 0; j < m; ++j)
    if (!keptAfter[j] && !after[head + j].rect.empty()) areas.push_back(after[head + j].rect);

  // Merge until disjoint: each area is then painted once.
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
  return areas;
}

}  // namespace render

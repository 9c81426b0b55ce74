#include "art/svg_picture.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iostream>

#include "art/parsed_handles.h"

namespace art {
namespace {

// The documents have no width, height or viewBox, so user units are cairo units and the
// viewport only anchors (0, 0) and bounds the scratch surfaces of filters.
// Measuring needs no room: librsvg sizes the scratch surfaces of filters by the viewport, and
// with the full one a single filtered picture took ~180 ms to measure instead of ~4 ms.
constexpr RsvgRectangle kMeasureViewport{0, 0, 1, 1};
constexpr double kMaxExtent = 1e6;
constexpr int kMaxSide = engine::kMaxBitmapSide;
constexpr long long kMaxPixels = engine::kMaxBitmapPixels;
// Keeps 10.0000001 from growing a raster by a whole row of empty pixels.
constexpr double kEdgeSlack = 1e-6;

std::string takeMessage(GError*& error, const char* fallback) {
  std::string m = error && error->message ? error->message : fallback;
  if (error) g_error_free(error);
  error = nullptr;
  while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
  return m;
}

RsvgHandle* parseDocument(const std::string& document, GError** error) {
  return rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(document.data()),
                                   document.size(), error);
}

}  // namespace

struct SvgPicture::Measured {
  bool drawable = false;  // parsed and measured: a handle parsed again draws
  engine::Rect bounds;
  std::string error;
};

class SvgPicture::Handle {
 public:
  explicit Handle(const SvgPicture& picture)
      : picture_(picture), handle_(ParsedHandles::shared().take(&picture)) {
    if (!handle_) handle_ = parseDocument(picture.document_, nullptr);
  }
  ~Handle() {
    if (handle_)
      ParsedHandles::shared().give(&picture_, handle_,
                                   ParsedHandles::costOf(picture_.document_.size()));
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  RsvgHandle* get() const { return handle_; }

 private:
  const SvgPicture& picture_;
  RsvgHandle* handle_;
};

SvgPicture::SvgPicture(std::string document, std::string file, int line)
    : document_(std::move(document)),
      file_(std::move(file)),
      line_(line),
      drawsText_(document_.find("<text") != std::string::npos) {}

SvgPicture::~SvgPicture() { ParsedHandles::shared().forget(this); }

const SvgPicture::Measured& SvgPicture::measure(Keep keep) const {
  std::call_once(once_, [this, keep] {
    auto m = std::make_unique<Measured>();
    GError* error = nullptr;
    RsvgHandle* handle = parseDocument(document_, &error);
    if (!handle) {
      m->error = takeMessage(error, "unknown librsvg error");
    } else {
      RsvgRectangle ink{}, logical{};
      // The layer variant keeps user coordinates; the element variant moves ink to (0, 0).
      if (!rsvg_handle_get_geometry_for_layer(handle, nullptr, &kMeasureViewport, &ink, &logical,
                                              &error)) {
        m->error = takeMessage(error, "cannot measure the picture");
      } else if (!std::isfinite(ink.x) || !std::isfinite(ink.y) || !std::isfinite(ink.width) ||
                 !std::isfinite(ink.height) || std::abs(ink.x) > kMaxExtent ||
                 std::abs(ink.y) > kMaxExtent || ink.width > kMaxExtent ||
                 ink.height > kMaxExtent) {
        m->error = "the picture is too large (beyond 1000000 units)";
      } else {
        m->bounds = {ink.x, ink.y, ink.width, ink.height};
        m->drawable = true;
      }
      // Measured pictures are mostly drawn next: the handle is kept for that, as long as the
      // recently drawn leave it room.
      const std::size_t cost = ParsedHandles::costOf(document_.size());
      if (m->drawable && keep == Keep::handle)
        ParsedHandles::shared().give(this, handle, cost);
      else if (m->drawable)
        ParsedHandles::shared().offer(this, handle, cost);
      else
        g_object_unref(handle);
    }
    if (!m->error.empty())
      std::cerr << file_ << ":" << line_ << ": cannot draw this picture: " << m->error << "\n";
    measured_ = std::move(m);
  });
  return *measured_;
}

bool SvgPicture::parsed() const { return measured_ != nullptr; }

void SvgPicture::measureAhead() const { measure(Keep::ifRoom); }

std::string SvgPicture::error() const { return measure().error; }

engine::Rect SvgPicture::bounds() const { return measure().bounds; }

SvgPicture::PixelRect SvgPicture::extent(double sx, double sy) const {
  const Measured& p = measure();
  if (!p.drawable || p.bounds.empty() || !std::isfinite(sx) || !std::isfinite(sy) || sx == 0 ||
      sy == 0)
    return {};
  double ax = p.bounds.x * sx, bx = p.bounds.right() * sx;
  double ay = p.bounds.y * sy, by = p.bounds.bottom() * sy;
  if (ax > bx) std::swap(ax, bx);
  if (ay > by) std::swap(ay, by);
  double x0 = std::floor(ax + kEdgeSlack), x1 = std::ceil(bx - kEdgeSlack);
  double y0 = std::floor(ay + kEdgeSlack), y1 = std::ceil(by - kEdgeSlack);
  if (x1 <= x0) x1 = x0 + 1;
  if (y1 <= y0) y1 = y0 + 1;
  double w = x1 - x0, h = y1 - y0;
  if (w > kMaxSide || h > kMaxSide || w * h > static_cast<double>(kMaxPixels)) {
    std::cerr << file_ << ":" << line_ << ": picture too large to draw at scale " << sx << " x "
              << sy << " (" << w << " x " << h << " pixels)\n";
    return {};
  }
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(w), static_cast<int>(h)};
}

SvgPicture::Raster SvgPicture::rasterize(double sx, double sy) const {
  const PixelRect all = extent(sx, sy);
  return all.w > 0 ? rasterize(sx, sy, all) : Raster{};
}

SvgPicture::Raster SvgPicture::rasterize(double sx, double sy, const PixelRect& clip) const {
  Raster r;
  const PixelRect all = extent(sx, sy);
  const int x0 = std::max(all.x, clip.x), y0 = std::max(all.y, clip.y);
  const int x1 = static_cast<int>(std::min<long long>(0LL + all.x + all.w, 0LL + clip.x + clip.w));
  const int y1 = static_cast<int>(std::min<long long>(0LL + all.y + all.h, 0LL + clip.y + clip.h));
  if (all.w <= 0 || x1 <= x0 || y1 <= y0) return r;
  r.bitmap = engine::Bitmap(x1 - x0, y1 - y0);
  if (draw(r.bitmap.pixels.data(), x1 - x0, y1 - y0, x0, y0, sx, sy) == Drawn::nothing)
    return Raster{};
  r.originX = x0;
  r.originY = y0;
  return r;
}

bool SvgPicture::drawRows(double sx, double sy, const PixelRect& part, int row0, int rows,
                          std::uint32_t* pixels) const {
  if (!pixels || part.w <= 0 || rows <= 0 || row0 < 0 || row0 > part.h - rows ||
      !std::isfinite(sx) || !std::isfinite(sy) || sx == 0 || sy == 0 || !measure().drawable)
    return false;
  return draw(pixels, part.w, rows, part.x, part.y + row0, sx, sy) == Drawn::all;
}

// librsvg draws straight into the pixels: no second surface, no copy. Whole rasters and bands
// are drawn alike, so that one band of all the rows is the whole.
namespace {

// Text pictures drawn since the font caches were last let go.
std::atomic<int> textDrawn{0};
// Past this many, the fonts laid out for them may be let go: a font is kept per size, and
// each scale a resize gives draws the notices at new sizes.
constexpr int kTextDrawsKept = 32;

}  // namespace

void releaseFontCaches() {
  if (textDrawn.load(std::memory_order_relaxed) < kTextDrawsKept) return;
  textDrawn.store(0, std::memory_order_relaxed);
  PangoFontMap* map = pango_cairo_font_map_get_default();
  if (PANGO_IS_FC_FONT_MAP(map)) pango_fc_font_map_cache_clear(PANGO_FC_FONT_MAP(map));
}

SvgPicture::Drawn SvgPicture::draw(std::uint32_t* pixels, int width, int height, int x0, int y0,
                                   double sx, double sy) const {
  if (drawsText_) textDrawn.fetch_add(1, std::memory_order_relaxed);
  const Measured& m = measure();
  const Handle handle(*this);
  if (!handle.get()) return Drawn::nothing;
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32, width, height, width * 4);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return Drawn::nothing;
  }
  cairo_t* cr = cairo_create(surface);
  cairo_translate(cr, -x0, -y0);
  cairo_scale(cr, sx, sy);
  GError* error = nullptr;
  // Translucent groups get scratch surfaces as large as the viewport: keep it to the ink's
  // extent. It lies at the document's origin, the scratch surfaces too, so that it cannot be
  // only a band's worth: the band would lie outside them.
  const RsvgRectangle viewport{0, 0, std::max(1.0, m.bounds.right()),
                               std::max(1.0, m.bounds.bottom())};
  const bool ok = rsvg_handle_render_document(handle.get(), cr, &viewport, &error);
  cairo_destroy(cr);
  if (!ok)
    std::cerr << file_ << ":" << line_
              << ": cannot draw this picture: " << takeMessage(error, "unknown librsvg error")
              << "\n";
  if (error) g_error_free(error);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  return ok ? Drawn::all : Drawn::failed;
}

}  // namespace art

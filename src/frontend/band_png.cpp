/*
 * Builds the picture of an export from the scene's nodes and writes band exports as PNG.
 * drawnExport() chooses framing, background and alpha together and returns a picture that owns its
 * export, while writeBandPng() wraps an export the caller keeps. Either way the PNG writer sees a
 * platform::BandedPicture and asks it for rows.
 */
#include "frontend/band_png.h"

#include <vector>

#include "platform/desktop/desktop_band_png.h"

namespace frontend {
namespace {

// Without the backdrop, the doll's ink with this share of its height around it on every side.
constexpr double kDollMargin = 0.03;

// A band export borrowed, not owned: the command line keeps its own.
class BorrowedExport final : public platform::BandedPicture {
 public:
  // Keeps a reference to `picture`, which must outlive this object.
  BorrowedExport(const render::BandExport& picture, bool alpha) : p_(picture), alpha_(alpha) {}
  int width() const override { return p_.width(); }
  int height() const override { return p_.height(); }
  bool alpha() const override { return alpha_; }
  bool drawRows(int y0, int rows, std::uint32_t* out) const override {
    return p_.drawRows(y0, rows, out);
  }

 private:
  const render::BandExport& p_;
  bool alpha_;
};

}  // namespace

std::shared_ptr<const BandExportPicture> drawnExport(const engine::Node* backdrop,
                                                     const engine::Node& doll,
                                                     const engine::Rect& area, int height) {
  std::unique_ptr<render::BandExport> picture;
  if (backdrop)
    picture =
        std::make_unique<render::BandExport>(std::vector<const engine::Node*>{backdrop, &doll},
                                             render::frameFilling(area, height), 0xFFFFFFFFu);
  else
    picture = std::make_unique<render::BandExport>(
        std::vector<const engine::Node*>{&doll},
        render::frameAround(render::shownInk(doll), kDollMargin, area, height), 0u);
  // An export without width or height, such as a doll with no ink showing, ends here as null, so
  // callers must check before drawing.
  if (picture->width() <= 0 || picture->height() <= 0) return nullptr;
  // Alpha follows the background chosen above: opaque white needs none, transparent does.
  return std::make_shared<BandExportPicture>(std::move(picture), backdrop == nullptr);
}

bool writeBandPng(const render::BandExport& picture, bool alpha,
                  std::span<const platform::PictureText> texts, platform::PictureFileDraft& draft,
                  std::string& error) {
  // The temporary wrapper lives until writeBandedPng() returns, so the borrowed export is needed
  // no longer than this call.
  return platform::writeBandedPng(BorrowedExport(picture, alpha), texts, draft, error);
}

}  // namespace frontend

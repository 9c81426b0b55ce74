#pragma once

#include <memory>
#include <span>
#include <string>

#include "engine/geometry.h"
#include "engine/node.h"
#include "platform/banded_picture.h"
#include "platform/desktop/desktop_picture_file.h"
#include "platform/picture_text.h"
#include "render/band_export.h"

namespace frontend {

// A band export as the platform stores one: RGBA when `alpha` (the doll alone), else RGB.
class BandExportPicture final : public platform::BandedPicture {
 public:
  BandExportPicture(std::unique_ptr<render::BandExport> picture, bool alpha)
      : picture_(std::move(picture)), alpha_(alpha) {}
  int width() const override { return picture_->width(); }
  int height() const override { return picture_->height(); }
  bool alpha() const override { return alpha_; }
  bool drawRows(int y0, int rows, std::uint32_t* out) const override {
    return picture_->drawRows(y0, rows, out);
  }

 private:
  std::unique_ptr<render::BandExport> picture_;
  bool alpha_;
};

// The picture an export writes, `height` pixels tall, drawn from the art: with a `backdrop`,
// the saved picture's rectangle `area` (screen pixels) with the backdrop and the doll, on
// opaque white; without, the doll alone on transparent, cropped to its ink with a small
// margin, on the pixel grid of the picture with the backdrop. The nodes are read now: the
// picture may be drawn later, on any thread. Null when nothing of it shows.
std::shared_ptr<const BandExportPicture> drawnExport(const engine::Node* backdrop,
                                                     const engine::Node& doll,
                                                     const engine::Rect& area, int height);

// writeBandedPng() of `picture`, stored with alpha when `alpha`.
bool writeBandPng(const render::BandExport& picture, bool alpha,
                  std::span<const platform::PictureText> texts, platform::PictureFileDraft& draft,
                  std::string& error);

}  // namespace frontend

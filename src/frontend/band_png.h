#pragma once

#include <span>
#include <string>

#include "platform/desktop/desktop_picture_file.h"
#include "platform/picture_text.h"
#include "render/band_export.h"

namespace frontend {

// Writes `picture` into `draft` as a PNG (RGBA when `alpha`, else RGB), `texts` ahead of the
// image data: a few bands of rows drawn and deflated side by side, then written in order, so
// that memory holds a few bands whatever the picture's height. False with `error` set when
// the texts cannot be stored or the file cannot be written.
bool writeBandPng(const render::BandExport& picture, bool alpha,
                  std::span<const platform::PictureText> texts, platform::PictureFileDraft& draft,
                  std::string& error);

}  // namespace frontend

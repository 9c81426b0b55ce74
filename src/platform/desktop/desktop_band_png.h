#pragma once

#include <span>
#include <string>

#include "platform/banded_picture.h"
#include "platform/desktop/desktop_picture_file.h"
#include "platform/picture_text.h"

namespace platform {

// Writes `picture` into `draft` as a PNG (RGBA when it has alpha, else RGB), `texts` ahead of
// the image data: a few bands of rows drawn and deflated side by side, then written in order,
// so that memory holds a few bands whatever the picture's height. False with `error` set when
// the texts cannot be stored or the file cannot be written.
bool writeBandedPng(const BandedPicture& picture, std::span<const PictureText> texts,
                    PictureFileDraft& draft, std::string& error);

}  // namespace platform

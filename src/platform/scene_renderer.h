#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/bitmap.h"
#include "engine/node.h"
#include "engine/picture.h"
#include "platform/banded_picture.h"

namespace platform {

// What the app may ask of the drawing below it, without knowing how pictures are drawn:
// a picture of the scene as the screen shows it and a rectangle cut out of a bitmap.
class SceneRenderer {
 public:
  virtual ~SceneRenderer() = default;
  // The whole scene at w x h screen pixels, starting from opaque white.
  virtual engine::Bitmap capture(int w, int h) = 0;
  // The rectangle (x, y, w, h) of `source`, whole pixels; what lies outside is transparent.
  virtual engine::Bitmap cut(const engine::Bitmap& source, int x, int y, int w, int h) = 0;

  // The doll drawn from the art for an export, `height` pixels tall, its width following its
  // shape: with a `backdrop`, the rectangle `area` of the screen (the saved picture's) with the
  // backdrop and the doll on opaque white; without, the doll alone on transparent, cropped to
  // it with a small margin. The nodes are read now; the picture is drawn later, a band of rows
  // at a time, on any thread. Null where the platform draws none or nothing shows.
  struct ExportRequest {
    const engine::Node* backdrop = nullptr;
    const engine::Node* doll = nullptr;
    engine::Rect area;
    int height = 0;
  };
  virtual std::shared_ptr<const BandedPicture> exportPicture(const ExportRequest&) {
    return nullptr;
  }

  // Words only known at run time (a folder's name, a saved file's): lines of text, each
  // centred on x = 0, the first line's top at y = 0, `size` local units per line, the first
  // in bold when `boldFirst`. Null where the platform draws no text.
  // With a `boxWidth`, the lines sit on a rounded box of that width (centred on x = 0, a
  // quarter line of room above and below), filled with `boxArgb`.
  struct Text {
    std::vector<std::string> lines;
    double size = 20;
    std::uint32_t rgb = 0x3a2a4a;
    bool boldFirst = false;
    double boxWidth = 0;
    std::uint32_t boxArgb = 0xF0FFFFFF;
  };
  virtual std::shared_ptr<const engine::Picture> textPicture(const Text&) { return nullptr; }

  // A smooth frame along the inside of `r`: a band `thickness` wide whose outer corners are
  // rounded with `radius`, in straight 0xAARRGGBB. Null where the platform draws none.
  virtual std::shared_ptr<const engine::Picture> framePicture(engine::Rect, double /*thickness*/,
                                                              double /*radius*/,
                                                              std::uint32_t /*argb*/) {
    return nullptr;
  }
};

}  // namespace platform

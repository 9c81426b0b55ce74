/*
 * Builds rectangles, tints and a loaded scene for the renderer tests, and compares the bitmaps
 * they get back. The fixture puts the scene on its own stage, and tests fetch nodes from it by
 * name, change them in place and draw again. A comparison yields text rather than a flag, so a
 * failed expectation prints the first wrong pixel.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "art/art_library.h"
#include "engine/bitmap.h"
#include "engine/clock.h"
#include "engine/event_loop.h"
#include "engine/node.h"
#include "engine/picture.h"
#include "engine/stage.h"

namespace rendertest {

inline std::unique_ptr<engine::Node> rectNode(std::string name, engine::Rect r,
                                              std::uint32_t argb = 0xFFFFFFFF) {
  auto n = std::make_unique<engine::Node>(std::move(name));
  n->setPicture(std::make_shared<engine::RectPicture>(r, argb));
  return n;
}

// The tint that turns white into `rgb`.
inline engine::ColorTransform tintTo(std::uint32_t rgb) {
  // Offsets stay 0 and alpha is kept, so 0x336699 gives the factors 0.2, 0.4 and 0.6.
  return {((rgb >> 16) & 0xFF) / 255.0,
          ((rgb >> 8) & 0xFF) / 255.0,
          (rgb & 0xFF) / 255.0,
          1,
          0,
          0,
          0,
          0};
}

// "" when equal, else where and how they first differ.
inline std::string firstDifference(const engine::Bitmap& a, const engine::Bitmap& b) {
  std::ostringstream s;
  if (a.width != b.width || a.height != b.height) {
    s << "sizes " << a.width << "x" << a.height << " vs " << b.width << "x" << b.height;
    return s.str();
  }
  // The sizes are equal by now, so these loops stay inside both bitmaps.
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (a.at(x, y) != b.at(x, y)) {
        s << std::hex << "at (" << std::dec << x << ", " << y << "): " << std::hex << a.at(x, y)
          << " vs " << b.at(x, y);
        return s.str();
      }
  return {};
}

// The fixture scene, live on a stage: pages, buttons and pictures as the app has them.
struct SceneFixture {
  // Declaration order matters: the loop is built from the clock, and the stage from the loop.
  engine::VirtualClock clock;
  engine::EventLoop loop{clock};
  engine::Stage stage{loop};
  std::unique_ptr<art::ArtLibrary> art;
  engine::Node* scene = nullptr;

  SceneFixture() {
    art = art::ArtLibrary::load(DOLL_FIXTURES "/render/scene.svg");
    scene = &stage.root().addChild(stage.instantiate(*art->root("Scene")));
  }
  engine::Node& node(const char* name) {
    engine::Node* n = stage.root().find(name);
    if (!n) throw std::runtime_error(std::string("fixture has no node ") + name);
    return *n;
  }
};

}  // namespace rendertest

#pragma once

#include <functional>

#include "platform/scene_renderer.h"
#include "render/renderer.h"

namespace frontend {

// The app's view of the renderer. The scene is the app's own root: the overlays above it
// (house ads) are never part of a picture.
class RendererScene final : public platform::SceneRenderer {
 public:
  RendererScene(render::Renderer& renderer, std::function<const engine::Node*()> sceneRoot)
      : renderer_(renderer), sceneRoot_(std::move(sceneRoot)) {}

  engine::Bitmap capture(int w, int h) override;
  engine::Bitmap cut(const engine::Bitmap& source, int x, int y, int w, int h) override;
  std::shared_ptr<const platform::BandedPicture> exportPicture(const ExportRequest& r) override;
  std::shared_ptr<const engine::Picture> textPicture(const Text& text) override;
  std::shared_ptr<const engine::Picture> framePicture(engine::Rect r, double thickness,
                                                      double radius, std::uint32_t argb) override;

 private:
  render::Renderer& renderer_;
  std::function<const engine::Node*()> sceneRoot_;
};

}  // namespace frontend

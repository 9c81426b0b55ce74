#include "frontend/renderer_scene.h"

namespace frontend {

engine::Bitmap RendererScene::capture(int w, int h) {
  const engine::Node* root = sceneRoot_();
  if (!root) return engine::Bitmap(w, h, 0xFFFFFFFFu);
  renderer_.finishDrawingAhead();  // a saved picture is never drawn from stand-ins
  return renderer_.capture(*root, w, h);
}

engine::Bitmap RendererScene::cut(const engine::Bitmap& source, int x, int y, int w, int h) {
  return render::crop(source, x, y, w, h);
}

void RendererScene::drawAhead(const engine::Node& node, double factor) {
  renderer_.drawAhead(node, factor);
}

}  // namespace frontend

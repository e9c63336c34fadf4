#pragma once
// Draws one frame of the scene: the world through the main camera (WorldRenderers by sorting
// order and depth), then every canvas in order, depth first, with canvas-group alpha and mask
// clipping; consecutive draws of one texture under one clip go out as one batch. It fits the
// canvases and runs the layout pass first, so what is drawn is what pointer events hit.

#include "engine/render/Renderer.h"
#include "engine/render/UiMesh.h"

namespace engine {

class Transform;

class SceneRenderer {
 public:
  void Render(Renderer& renderer);
  int lastBatchCount() const { return batches_; }
  int lastGraphicCount() const { return graphics_; }

 private:
  void DrawCanvasTree(Transform* t, float alpha, Renderer& r);
  void Flush(Renderer& r);
  void Emit(Renderer& r, const UiMesh& m);

  UiMesh scratch_;
  UiMesh batch_;
  std::optional<PixelRect> clip_;
  float screenHeight_ = 0;
  int batches_ = 0;
  int graphics_ = 0;
};

}  // namespace engine

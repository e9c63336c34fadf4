#pragma once
// Draws one frame of the scene: the world through the main camera (WorldRenderers by sorting
// order and depth), then every canvas in order, depth first, with canvas-group alpha and mask
// clipping; consecutive draws of one texture under one clip go out as one batch. It fits the
// canvases and runs the layout pass first, so what is drawn is what pointer events hit.

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/UiMesh.h"

namespace engine {

class Transform;
class WorldRenderer;

class SceneRenderer {
public:
    void Render(Renderer& renderer);
    int lastBatchCount() const { return _batches; }
    int lastGraphicCount() const { return _graphics; }

private:
    void DrawCanvasTree(Transform* t, float alpha, Renderer& r);
    void Flush(Renderer& r);
    void Emit(Renderer& r, const UiMesh& m);

    struct WorldKey {
        int sortingOrder;
        float z;
        int serial;
        WorldRenderer* renderer;
    };
    std::vector<WorldKey> _order;
    UiMesh _scratch;
    UiMesh _batch;
    std::optional<PixelRect> _clip;
    float _screenHeight = 0;
    int _batches = 0;
    int _graphics = 0;
};

}  // namespace engine

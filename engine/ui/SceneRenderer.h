#pragma once
// Draws one frame of the scene: the world through the main camera (WorldRenderers by sorting
// order and depth), then every canvas in order, depth first, with canvas-group alpha and mask
// clipping; consecutive draws of one texture under one clip go out as one batch. It fits the
// canvases and runs the layout pass first, so what is drawn is what pointer events hit. The world
// pass is built whole before it is drawn: the opaque middle of each full-alpha quad (a card) is
// announced to the renderer as an occluder, so what lies under later cards need not be blended.

#include <cstdint>
#include <unordered_map>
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
    void Emit(Renderer& r, const Texture* texture, const RenderVertex* vertices, int vertexCount, const int* indices,
              int indexCount);
    // The part of a world quad that its picture covers with opaque texels, as occluders for the
    // world drawn before it: a cross of two quads (one when that is all there is), or none when
    // there is nothing to be sure of. Returns how many it wrote to `out`.
    int Occluder(const Texture* texture, const RenderVertex* quad, const int* indices, OccluderQuad out[2]);
    // Where a texel rectangle is opaque: every texel `all` texels in from each side is (-1: none),
    // and so is every texel `across` in from the left and right sides and `all` from the top and
    // bottom (`down`: `all` from the left and right and `down` from the top and bottom), so that a
    // picture with rounded corners is opaque over a cross nearly as large as itself.
    struct Inset {
        int all = -1, across = -1, down = -1;
    };
    Inset OpaqueInset(const Texture& texture, int x0, int y0, int x1, int y1);

    struct WorldKey {
        int sortingOrder;
        float z;
        int serial;
        WorldRenderer* renderer;
    };
    std::vector<WorldKey> _order;
    // The world pass, built whole before it is drawn so that what later cards cover is known.
    struct Piece {
        const Texture* texture;
        int vertex, vertexCount, index, indexCount;
    };
    std::vector<Piece> _pieces;
    UiMesh _world;
    std::vector<OccluderQuad> _occluders;
    struct InsetKey {
        uint64_t texture, version;
        int x0, y0, x1, y1;
        bool operator==(const InsetKey&) const = default;
    };
    struct InsetHash {
        size_t operator()(const InsetKey& k) const {
            uint64_t h = k.texture * 0x9e3779b97f4a7c15ull ^ k.version;
            for (int v : {k.x0, k.y0, k.x1, k.y1}) h = (h ^ static_cast<uint32_t>(v)) * 0x100000001b3ull;
            return static_cast<size_t>(h);
        }
    };
    std::unordered_map<InsetKey, Inset, InsetHash> _insets;
    UiMesh _scratch;
    UiMesh _batch;
    std::optional<PixelRect> _clip;
    float _screenHeight = 0;
    int _batches = 0;
    int _graphics = 0;
};

}  // namespace engine

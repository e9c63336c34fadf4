#pragma once
// Vertices in screen pixels (y down) with one texture: what canvas graphics and world renderers
// append to (Graphic::BuildMesh, WorldRenderer::BuildMesh) and the scene renderer batches.

#include <vector>

#include "engine/core/Math.h"
#include "engine/image/RenderVertex.h"

namespace engine {

class Texture;

struct UiMesh {
    const Texture* texture = nullptr;
    std::vector<RenderVertex> vertices;
    std::vector<int> indices;
    void Clear() {
        texture = nullptr;
        vertices.clear();
        indices.clear();
    }
    // Adds a quad from four points (bottom-left, top-left, top-right, bottom-right).
    void AddQuad(const Vec2 p[4], const Vec2 uv[4], Color c);
};

}  // namespace engine

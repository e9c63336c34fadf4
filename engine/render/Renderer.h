#pragma once
// What a drawing backend does for the scene renderer: clear, draw textured triangles with
// per-vertex colour in screen pixels (origin top-left, y down), clip to a rectangle, present,
// and hand back the finished frame. The SDL2 backend (SdlRenderer) is the one implementation.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/image/PixelRect.h"
#include "engine/image/RenderVertex.h"

namespace engine {

class Texture;

// A convex quad (corners in order, screen pixels) whose pixel centres the triangle `triangle`
// (counted over the indices drawn after SetOccluders, from 0) covers with opaque colour.
struct OccluderQuad {
    float x[4], y[4];
    int triangle = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void BeginFrame(float r, float g, float b) = 0;
    // Draws `indexCount` indices (triangles) of `vertices`. A null texture draws flat colour.
    virtual void DrawTriangles(const Texture* texture, const RenderVertex* vertices, int vertexCount,
                               const int* indices, int indexCount) = 0;
    virtual void SetClip(const std::optional<PixelRect>& clip) = 0;
    // Announces which pixels later triangles of this frame cover with opaque colour, so earlier
    // ones may leave them out (a backend may ignore it: the frame is the same). The triangles
    // drawn from here on are counted from 0; an empty list ends it.
    virtual void SetOccluders(const OccluderQuad* quads, int count) {
        (void)quads;
        (void)count;
    }
    virtual void EndFrame() = 0;
    // The last finished frame as RGBA rows (top first). False when the backend cannot read back.
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
    virtual bool SaveScreenshot(const std::string& pngPath) = 0;
    // Draw calls issued since BeginFrame (for the benchmarks and the demo overlay).
    virtual int DrawCalls() const = 0;
};

}  // namespace engine

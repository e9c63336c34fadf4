#pragma once
// The software rasteriser behind the SDL backend: composites textured, colour-modulated
// rectangles and triangles into a 32-bit frame (0xAARRGGBB, as SDL surfaces store it) with
// straight-alpha blending and nearest sampling, clipped to a rectangle. Upright rectangles (most
// of a canvas) take a span fast path; a 1:1 copy steps texels without any division.
// Triangles take the colour of their first vertex (our meshes are one colour per quad).
// Opaque pictures are copied row by row, blending goes four pixels at a time (SSE2), and pixels
// that a later opaque triangle is announced to cover (occluders) are not blended at all.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class SoftRaster {
public:
    void Resize(int width, int height);
    // Draws into external memory (an SDL surface) instead of the own buffer; pitch in bytes.
    void Attach(uint32_t* pixels, int width, int height, int pitchBytes);
    int width() const { return _w; }
    int height() const { return _h; }
    uint32_t* row(int y) {
        return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(_px) + static_cast<size_t>(y) * _pitch);
    }
    const uint32_t* row(int y) const {
        return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(_px) +
                                                 static_cast<size_t>(y) * _pitch);
    }

    void Clear(uint32_t argb);
    void SetClip(const std::optional<PixelRect>& clip);
    void DrawRect(const Texture* texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                  float v1, const RenderVertex& color);
    void DrawTriangle(const Texture* texture, const RenderVertex& a, const RenderVertex& b, const RenderVertex& c);
    // The triangles (a, b, c) and (a, c, d), counted as the current triangle and the next: with the
    // fast paths on, each row of the two is worked out and walked past the occluders in one go.
    void DrawQuad(const Texture* texture, const RenderVertex& a, const RenderVertex& b, const RenderVertex& c,
                  const RenderVertex& d);
    // The fan of triangles (centre, rim[k], rim[k + 1]) for k < count - 1, counted from the current
    // triangle on; with the fast paths on, each row of all of them is worked out and walked past
    // the occluders in one go (its touching runs, split where the triangles meet).
    void DrawFan(const Texture* texture, const RenderVertex& centre, const RenderVertex* const* rim, int count);
    static constexpr int kFanMost = 64;  // triangles of a fan drawn in one pass; longer ones one by one

    // Occlusion: the quads' pixel centres will be covered with opaque colour by the triangle the
    // quad names (counted as SetTriangle counts), so the blending of earlier triangles and
    // rectangles leaves them out; an empty list ends it. SetTriangle tells which triangle the
    // next draw is.
    void SetOccluders(const OccluderQuad* quads, int count);
    void SetTriangle(int triangle) { _triangle = triangle; }

    // Off: every draw takes the plain per-pixel loops (and ignores occluders), which the fast paths (row copies of
    // opaque pictures, four-pixel blending) must match bit for bit; the tests compare the two.
    void SetFastPaths(bool on) { _fast = on; }
    bool fastPaths() const { return _fast; }

private:
    // The texture as premultiplied 0xAARRGGBB words, converted once per texture version, with
    // whether every texel is opaque and each row's runs of texels that are not transparent.
    struct Prep {
        struct Run {
            int first, last;
        };
        uint64_t version = 0;
        int unused = 0;
        bool opaque = false;
        std::vector<uint32_t> words;
        std::vector<Run> runs;
        std::vector<uint32_t> rowRuns;  // row y's runs: runs[rowRuns[y]] .. runs[rowRuns[y + 1] - 1]
    };
    const Prep& Prepared(const Texture* texture);
    void FillSpan(int x0, int x1, int y0, int y1, uint32_t premultiplied);
    // Calls draw(a, b) for each run [a, b] of pixels of row y in [x0, x1] that no later
    // occluder covers.
    template <class Draw>
    void VisibleRuns(int y, int x0, int x1, Draw draw) const;

public:
    // Writes a clear still pending (before the frame is read).
    void FlushClear();

private:
    bool _fast = true;
    bool _pendingClear = false;
    uint32_t _clearColor = 0xff000000u;
    std::unordered_map<uint64_t, Prep> _prepared;
    int _frame = 0;

public:
    // Forgets conversions of textures not drawn for a while (called once per frame).
    void EndFrame();

private:
    int _w = 0, _h = 0, _pitch = 0;
    uint32_t* _px = nullptr;
    std::vector<uint32_t> _own;
    int _cx0 = 0, _cy0 = 0, _cx1 = 0, _cy1 = 0;  // clip, half-open
    // The occluders' pixel runs, bucketed by row (a row's runs from _occRowStart[y] to
    // _occRowStart[y + 1], in the order of their triangles).
    struct OccSpan {
        int x0, x1, triangle;
    };
    bool _occActive = false;
    int _triangle = 0;
    std::vector<OccSpan> _occSpans;
    std::vector<int> _occRowStart;
    struct OccRun {
        int y, x0, x1, triangle;
    };
    std::vector<OccRun> _occRuns;
    std::vector<OccSpan> _occUnion;
    std::vector<int> _occUnionStart, _occRowFirst, _occRowLast;
    std::vector<uint8_t> _occNamed;  // by triangle: whether an occluder names it
};

}  // namespace engine

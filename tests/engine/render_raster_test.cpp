// The software rasteriser's fast paths (row copies of opaque pictures, stretched rows copied from
// the row above, four-pixel blending, the skipped clear) against its plain per-pixel loops: every
// case draws the same frame bit for bit both ways, over a noisy background, and changes it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/image/Texture.h"
#include "engine/render/SoftRaster.h"

using namespace engine;

namespace {

// Neither is a multiple of four: a full row is fifteen groups of four pixels and one left over, so
// the ends of rows are tested along with the groups.
constexpr int kW = 61, kH = 47;

// Xorshift on the caller's state. Texels depend on the order of calls as well as on the seed,
// which must not be zero, since 0 stays 0.
uint32_t Next(uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

enum class Alpha { Opaque, Mixed, Sparse, Shadow };

// Noise in every channel; `Mixed` alphas include 0 and 255, `Sparse` is mostly transparent with
// a few opaque and translucent texels, `Shadow` is black at a few alphas.
std::shared_ptr<Texture> Noise(int w, int h, Alpha alpha, uint32_t seed) {
    auto t = Texture::Create(w, h, "noise");
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t r = Next(seed), a = 255;
            // The top byte serves as both colour and alpha: under 40 becomes 0, over 200 becomes
            // 255, and 40 to 200 stay as they are, so both ends turn up often enough to matter.
            if (alpha == Alpha::Mixed) a = (r >> 24) < 40 ? 0 : (r >> 24) > 200 ? 255 : r >> 24;
            // About 200 in 256 texels are transparent, and top bytes 200 to 229 are opaque. The
            // rest take their alpha from bits 20 to 27, so that it isn't tied to the high top
            // byte: 0xF3A00000 gives 0x3A.
            if (alpha == Alpha::Sparse) a = (r >> 24) < 200 ? 0 : (r >> 24) < 230 ? 255 : (r >> 20) & 0xff;
            if (alpha == Alpha::Shadow) {
                r = 0;
                // Diagonal stripes of alpha 20, 40, 60, 80 and 100, so neighbouring texels differ
                // although their colour is the same black.
                a = 20 * (1 + (x + y) % 5);
            }
            t->SetPixel32(x, y, (r & 0xffffff00u) | a);
        }
    t->MarkChanged();
    return t;
}

RenderVertex Vertex(float x, float y, float u, float v, const float rgba[4]) {
    RenderVertex p;
    p.x = x;
    p.y = y;
    p.u = u;
    p.v = v;
    p.r = rgba[0];
    p.g = rgba[1];
    p.b = rgba[2];
    p.a = rgba[3];
    return p;
}

// A quad of the picture turned by `degrees` about (cx, cy), drawn as two triangles.
void Turned(SoftRaster& r, const Texture* t, float cx, float cy, float w, float h, float degrees, const float rgba[4]) {
    const float c = std::cos(degrees * 3.14159265f / 180), s = std::sin(degrees * 3.14159265f / 180);
    auto at = [&](float dx, float dy, float u, float v) {
        return Vertex(cx + dx * c - dy * s, cy + dx * s + dy * c, u, v, rgba);
    };
    // The corners go round the quad, and its two triangles share the diagonal from a to d.
    // TurnedQuad passes the same corners in the same order, so both helpers describe the same
    // shape.
    RenderVertex a = at(-w / 2, h / 2, 0, 1), b = at(-w / 2, -h / 2, 0, 0), d = at(w / 2, -h / 2, 1, 0),
                 e = at(w / 2, h / 2, 1, 1);
    r.DrawTriangle(t, a, b, d);
    r.DrawTriangle(t, a, d, e);
}

// The same quad drawn in one call, its two halves in one pass where the fast paths are on.
void TurnedQuad(SoftRaster& r, const Texture* t, float cx, float cy, float w, float h, float degrees,
                const float rgba[4]) {
    const float c = std::cos(degrees * 3.14159265f / 180), s = std::sin(degrees * 3.14159265f / 180);
    auto at = [&](float dx, float dy, float u, float v) {
        return Vertex(cx + dx * c - dy * s, cy + dx * s + dy * c, u, v, rgba);
    };
    // A negative width swaps left and right, which mirrors the picture and also reverses the order
    // in which the corners go round. The mirrored case relies on this.
    r.DrawQuad(t, at(-w / 2, h / 2, 0, 1), at(-w / 2, -h / 2, 0, 0), at(w / 2, -h / 2, 1, 0), at(w / 2, h / 2, 1, 1));
}

// A radial fill of `share` of the picture from its bottom middle, clockwise, as a long fan: thin
// triangles from the centre to points on the rectangle's edge, at most 6 degrees apart.
void RadialFan(SoftRaster& r, const Texture* t, float x0, float y0, float w, float h, float share,
               const float rgba[4]) {
    const float sweep = -360 * share;
    // A share of 0.34 sweeps 122.4 degrees in 21 steps of about 5.8. A share of 0.02 sweeps 7.2
    // degrees, which would need 2 steps, and is raised to 4 slivers of 1.8 degrees.
    const int steps = std::max(4, static_cast<int>(std::ceil(std::fabs(sweep) / 6)));
    const float cx = x0 + w / 2, cy = y0 + h / 2;
    std::vector<RenderVertex> rim;
    // One more point than steps, so both ends of the sweep are on the rim. In a whole turn the
    // last point falls back on the first and closes the shape.
    for (int i = 0; i <= steps; ++i) {
        const float a = (-90 + sweep * i / steps) * 3.14159265f / 180;
        const float dx = std::cos(a), dy = std::sin(a);
        // Distance along the ray to the left or right side, and below it to the top or bottom; the
        // nearer one is where the ray leaves the rectangle. A ray almost parallel to a side gets a
        // huge distance instead of a division by nearly zero. In a 44 x 41 rectangle the first
        // ray, at -90 degrees, gets 1e30 and 20.5, so k is 20.5.
        const float tx = std::fabs(dx) > 1e-6f ? (w / 2) / std::fabs(dx) : 1e30f;
        const float ty = std::fabs(dy) > 1e-6f ? (h / 2) / std::fabs(dy) : 1e30f;
        const float k = std::min(tx, ty), px = cx + dx * k, py = cy + dy * k;
        // Texture coordinates follow from the point's place in the rectangle, so the picture lies
        // as it would in a plain rectangle and the fan merely uncovers part of it.
        rim.push_back(Vertex(px, py, (px - x0) / w, (py - y0) / h, rgba));
    }
    std::vector<const RenderVertex*> points;
    // Pointers are taken only once the rim is complete, because a growing vector may move its
    // elements and leave earlier pointers dangling.
    for (const RenderVertex& v : rim) points.push_back(&v);
    r.DrawFan(t, Vertex(cx, cy, 0.5f, 0.5f, rgba), points.data(), static_cast<int>(points.size()));
}

// `draw` gets a raster already cleared, with or without the background on it, and may change its
// clip, occluders or triangle number freely: Frame makes a new raster for each call.
struct Case {
    const char* name;
    std::function<void(SoftRaster&)> draw;
};

// These arrays live as long as the program. The rectangle cases keep just a pointer to them, so a
// local array in their place would be gone when the case is drawn.
const float kWhite[4] = {1, 1, 1, 1};
const float kFaded[4] = {1, 1, 1, 0.85f};
const float kTinted[4] = {0.5f, 0.8f, 0.3f, 0.7f};
// Full alpha with a colour other than white: an opaque picture stays opaque, yet its rows can't
// simply be copied because each texel has to be tinted.
const float kTintedOpaque[4] = {0.9f, 0.4f, 1, 1};

class RasterFastPaths : public ::testing::Test {
protected:
    // Built once and shared by the tests of the suite, which only read them. Cases reach them
    // either through a captured shared pointer or by name when they are drawn.
    static std::shared_ptr<Texture> opaque, mixed, sparse, shadow, background;
    static void SetUpTestSuite() {
        opaque = Noise(13, 9, Alpha::Opaque, 7);
        mixed = Noise(11, 17, Alpha::Mixed, 11);
        sparse = Noise(19, 12, Alpha::Sparse, 13);
        shadow = Noise(9, 9, Alpha::Shadow, 17);
        // As large as the frame, so it is laid down one texel to a pixel. Its mixed alphas let the
        // clear colour show through in places.
        background = Noise(kW, kH, Alpha::Mixed, 19);
    }
    // Lets go of the textures when the suite ends instead of leaving them to the destruction of
    // static objects at program exit.
    static void TearDownTestSuite() { opaque = mixed = sparse = shadow = background = nullptr; }

    // The frame after the background and the case, drawn with the fast paths on or off.
    static std::vector<uint32_t> Frame(const Case& c, bool fast, bool withBackground) {
        SoftRaster r;
        r.Resize(kW, kH);
        // The clear and the background go through the plain loops in both runs, so a difference
        // between two frames can come only from the case itself.
        r.SetFastPaths(false);
        r.Clear(0xff203040u);
        if (withBackground) r.DrawRect(background.get(), 0, 0, kW, kH, 0, 0, 1, 1, Vertex(0, 0, 0, 0, kWhite));
        r.SetFastPaths(fast);
        c.draw(r);
        // A clear may still be pending, as when the case draws nothing over it, and has to be
        // written before the rows are read.
        r.FlushClear();
        std::vector<uint32_t> px;
        // Rows are joined without gaps, so pixel (x, y) is at y * kW + x. The failure messages
        // turn an index back into a position by this rule.
        for (int y = 0; y < kH; ++y) px.insert(px.end(), r.row(y), r.row(y) + kW);
        return px;
    }
};
std::shared_ptr<Texture> RasterFastPaths::opaque, RasterFastPaths::mixed, RasterFastPaths::sparse,
    RasterFastPaths::shadow, RasterFastPaths::background;

std::function<void(SoftRaster&)> rect_(const std::shared_ptr<Texture>& t, float x0, float y0, float x1, float y1,
                                       const float* rgba) {
    // Copies the shared pointer, which keeps the texture alive as long as the case, but only the
    // address of the colour. A null texture gives a flat rectangle.
    return [t, x0, y0, x1, y1, rgba](SoftRaster& r) {
        r.DrawRect(t.get(), x0, y0, x1, y1, 0, 0, 1, 1, Vertex(0, 0, 0, 0, rgba));
    };
}

TEST_F(RasterFastPaths, DrawTheFramesOfThePlainLoops) {
    // Unlike rect_, this takes the horizontal texture range as well: u from 1 to 0 mirrors the
    // picture.
    auto rect = [](const std::shared_ptr<Texture>& t, float x0, float y0, float x1, float y1, float u0, float u1,
                   const float* rgba) {
        return [t, x0, y0, x1, y1, u0, u1, rgba](SoftRaster& r) {
            r.DrawRect(t.get(), x0, y0, x1, y1, u0, 0, u1, 1, Vertex(0, 0, 0, 0, rgba));
        };
    };
    const std::vector<Case> cases = {
        {"opaque 1:1", rect(opaque, 3, 4, 16, 13, 0, 1, kWhite)},
        {"opaque stretched 2x", rect(opaque, 2.2f, 1.7f, 28.2f, 19.7f, 0, 1, kWhite)},
        {"opaque stretched 2x from left of the frame", rect(opaque, -3, 1.7f, 23, 19.7f, 0, 1, kWhite)},
        {"opaque stretched 3.3x, half outside", rect(opaque, -20.5f, 20.25f, 22.4f, 50, 0, 1, kWhite)},
        {"opaque shrunk", rect(opaque, 5, 5, 11, 9.5f, 0, 1, kWhite)},
        {"opaque mirrored", rect(opaque, 4, 6, 40, 30, 1, 0, kWhite)},
        {"opaque faded", rect(opaque, 4, 6, 40, 30, 0, 1, kFaded)},
        {"opaque tinted", rect(opaque, 4, 6, 40, 30, 0, 1, kTinted)},
        {"opaque tinted, full alpha", rect(opaque, 4, 6, 40, 30, 0, 1, kTintedOpaque)},
        {"translucent 1:1", rect(mixed, 1, 2, 12, 19, 0, 1, kWhite)},
        {"translucent stretched", rect(mixed, 1.5f, 2.5f, 50, 44, 0, 1, kWhite)},
        {"translucent faded", rect(mixed, 1.5f, 2.5f, 50, 44, 0, 1, kFaded)},
        {"translucent tinted, mirrored", rect(mixed, 1.5f, 2.5f, 50, 44, 1, 0, kTinted)},
        {"sparse stretched", rect(sparse, 0, 0, kW, kH, 0, 1, kWhite)},
        {"sparse faded over the frame", rect(sparse, -3, -2, kW + 3, kH + 5, 0, 1, kFaded)},
        {"shadow faded", rect(shadow, 10, 10, 37, 41, 0, 1, kFaded)},
        {"flat translucent", rect(nullptr, 3.5f, 3.5f, 30, 20, 0, 1, kTinted)},
        {"opaque under a clip",
         [](SoftRaster& r) {
             // The clip needn't be taken off again, since the raster is dropped after the frame.
             r.SetClip(PixelRect{5, 7, 20, 13});
             r.DrawRect(opaque.get(), 0, 0, kW, kH, 0, 0, 1, 1, Vertex(0, 0, 0, 0, kWhite));
             r.DrawRect(mixed.get(), 0, 0, kW, kH, 0, 0, 1, 1, Vertex(0, 0, 0, 0, kTinted));
         }},
        {"opaque over a pending clear, not covering",
         [](SoftRaster& r) {
             // This clear comes after the fast paths are switched, unlike the one in Frame. The
             // rectangle leaves a border on each side, where the new clear colour must appear.
             r.Clear(0xff102030u);
             r.DrawRect(opaque.get(), 3, 3, 50, 40, 0, 0, 1, 1, Vertex(0, 0, 0, 0, kWhite));
         }},
        {"opaque over a pending clear, covering the frame",
         [](SoftRaster& r) {
             r.Clear(0xff102030u);
             // Reaches one pixel past each edge, so no pixel of the clear can remain visible. The
             // sparse picture then blends with what is below, which shows up a skipped clear whose
             // pixels weren't really replaced.
             r.DrawRect(opaque.get(), -1, -1, kW + 1, kH + 1, 0, 0, 1, 1, Vertex(0, 0, 0, 0, kWhite));
             r.DrawRect(sparse.get(), 0, 0, kW, kH, 0, 0, 1, 1, Vertex(0, 0, 0, 0, kFaded));
         }},
        {"opaque covering the frame under a clip, then the clear",
         [](SoftRaster& r) {
             r.Clear(0xff102030u);
             // The rectangle spans the frame but the clip lets through only about half of it.
             // Judging coverage by the rectangle alone would lose the clear in the other rows.
             r.SetClip(PixelRect{0, 0, kW, kH / 2});
             r.DrawRect(opaque.get(), 0, 0, kW, kH, 0, 0, 1, 1, Vertex(0, 0, 0, 0, kWhite));
         }},
        {"turned opaque", [](SoftRaster& r) { Turned(r, opaque.get(), 30, 23, 33, 25, 17, kWhite); }},
        {"turned opaque, tinted", [](SoftRaster& r) { Turned(r, opaque.get(), 30, 23, 33, 25, -71, kTinted); }},
        {"turned translucent", [](SoftRaster& r) { Turned(r, mixed.get(), 29.5f, 22.3f, 40, 52, 33, kWhite); }},
        {"turned translucent, faded", [](SoftRaster& r) { Turned(r, mixed.get(), 29.5f, 22.3f, 40, 52, 8, kFaded); }},
        {"turned shadow, faded", [](SoftRaster& r) { Turned(r, shadow.get(), 20, 20, 30, 41, 12, kFaded); }},
        {"turned sparse, half outside",
         [](SoftRaster& r) { Turned(r, sparse.get(), 5, 40, 60, 44, -25, kTinted); }},
        {"turned flat", [](SoftRaster& r) { Turned(r, nullptr, 31, 24, 20, 30, 40, kTinted); }},
        {"turned under a clip",
         [](SoftRaster& r) {
             r.SetClip(PixelRect{10, 5, 30, 30});
             Turned(r, mixed.get(), 30, 23, 50, 50, 21, kWhite);
         }},
        {"quad opaque", [](SoftRaster& r) { TurnedQuad(r, opaque.get(), 30, 23, 33, 25, 17, kWhite); }},
        {"quad opaque, tinted, steep", [](SoftRaster& r) { TurnedQuad(r, opaque.get(), 30, 23, 33, 25, -71, kTinted); }},
        {"quad translucent, mirrored",
         [](SoftRaster& r) { TurnedQuad(r, mixed.get(), 29.5f, 22.3f, -40, 52, 33, kWhite); }},
        {"quad translucent, faded, upside down",
         [](SoftRaster& r) { TurnedQuad(r, mixed.get(), 29.5f, 22.3f, 40, 52, 188, kFaded); }},
        {"quad shadow, faded", [](SoftRaster& r) { TurnedQuad(r, shadow.get(), 20, 20, 30, 41, 12, kFaded); }},
        {"quad sparse, half outside", [](SoftRaster& r) { TurnedQuad(r, sparse.get(), 5, 40, 60, 44, -25, kTinted); }},
        {"quad flat", [](SoftRaster& r) { TurnedQuad(r, nullptr, 31, 24, 20, 30, 40, kTinted); }},
        {"quad thin", [](SoftRaster& r) { TurnedQuad(r, mixed.get(), 30, 23, 50, 1.5f, 29, kWhite); }},
        {"quad under a clip",
         [](SoftRaster& r) {
             r.SetClip(PixelRect{10, 5, 30, 30});
             TurnedQuad(r, mixed.get(), 30, 23, 50, 50, 21, kWhite);
         }},
        {"quad not convex, and a bow tie",
         [](SoftRaster& r) {
             auto v = [](float x, float y, float u, float w) { return Vertex(x, y, u, w, kFaded); };
             // The corner at (20, 30) points inwards, so the outline isn't convex, but the two
             // halves still lie on opposite sides of their shared diagonal.
             r.DrawQuad(mixed.get(), v(5, 40, 0, 1), v(12, 3, 0, 0), v(20, 30, 1, 0), v(50, 42, 1, 1));
             // Here both halves lie on the same side of the diagonal from (30, 5) to (58, 6) and
             // so overlap. The faded colour makes it visible whether a pixel in both was blended
             // once or twice.
             r.DrawQuad(mixed.get(), v(30, 5, 0, 1), v(58, 40, 0, 0), v(58, 6, 1, 0), v(31, 44, 1, 1));
         }},
        {"fan, a whole turn", [](SoftRaster& r) { RadialFan(r, mixed.get(), 3.5f, 2.25f, 44, 41, 1, kWhite); }},
        {"fan, a third, faded", [](SoftRaster& r) { RadialFan(r, sparse.get(), 8, 3, 40, 40, 0.34f, kFaded); }},
        {"fan, most of a turn, tinted, half outside",
         [](SoftRaster& r) { RadialFan(r, opaque.get(), 20, 15, 50, 46, 0.83f, kTinted); }},
        {"fan, a sliver", [](SoftRaster& r) { RadialFan(r, mixed.get(), 5, 5, 50, 37, 0.02f, kWhite); }},
        {"fan, flat", [](SoftRaster& r) { RadialFan(r, nullptr, 5, 5, 50, 37, 0.61f, kTinted); }},
        {"fan folding over itself",
         [](SoftRaster& r) {
             auto v = [](float x, float y) { return Vertex(x, y, x / kW, y / kH, kFaded); };
             // Seen from the centre (10, 20), the rim turns from about -21 degrees to 24 and 39
             // and then back to 0, so the last triangle lies over parts of the earlier ones and
             // their shared pixels are blended again.
             const RenderVertex rim[4] = {v(50, 5), v(55, 40), v(40, 44), v(58, 20)};
             const RenderVertex* points[4] = {&rim[0], &rim[1], &rim[2], &rim[3]};
             r.DrawFan(mixed.get(), v(10, 20), points, 4);
         }},
        {"quad with one half of no area",
         [](SoftRaster& r) {
             auto v = [](float x, float y, float u, float w) { return Vertex(x, y, u, w, kWhite); };
             // The fourth corner is the midpoint of (4, 40) and (50, 30), right on the diagonal,
             // so the second triangle is a line with no area. Its texture coordinates are the
             // midpoint too.
             r.DrawQuad(opaque.get(), v(4, 40, 0, 1), v(10, 4, 0, 0), v(50, 30, 1, 0), v(27, 35, 0.5f, 0.5f));
         }},
    };
    for (bool withBackground : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (withBackground ? " over the background" : " over the clear"));
            const std::vector<uint32_t> plain = Frame(c, false, withBackground);
            const std::vector<uint32_t> fast = Frame(c, true, withBackground);
            // Two empty frames would also be equal, so a case that misses the frame or is clipped
            // away must fail here.
            EXPECT_NE(plain, Frame(Case{"nothing", [](SoftRaster&) {}}, false, withBackground)) << "draws nothing";
            int differing = 0, first = -1;
            for (size_t i = 0; i < plain.size(); ++i)
                if (plain[i] != fast[i]) {
                    if (first < 0) first = static_cast<int>(i);
                    ++differing;
                }
            // The message is built only on failure, when the loop has already set `first`, so the
            // -1 is never turned into a position.
            EXPECT_EQ(differing, 0) << "first at x " << first % kW << ", y " << first / kW;
        }
}

// Occluders: a translucent draw leaves out the pixel centres inside a later opaque triangle's
// quad, so with that triangle drawn the frame is the plain one, and without it those pixels keep
// what was under them.
TEST_F(RasterFastPaths, LeaveOutWhatALaterOpaqueTriangleCovers) {
    // The occluder's angle in radians. The card drawn later turns by the same 0.3, converted to
    // degrees, so the two stay parallel; change them together.
    const float c = std::cos(0.3f), s = std::sin(0.3f);
    auto corner = [&](float dx, float dy) {
        return std::pair<float, float>(30 + dx * c - dy * s, 23 + dx * s + dy * c);
    };
    OccluderQuad quad;
    // 28 x 20 inside a card of 32 x 24 with the same centre and turn, so the card reaches 2 pixels
    // past the occluder on each side and covers whatever was left out.
    const float inner[4][2] = {{-14, 10}, {-14, -10}, {14, -10}, {14, 10}};
    for (int i = 0; i < 4; ++i) std::tie(quad.x[i], quad.y[i]) = corner(inner[i][0], inner[i][1]);
    const std::vector<Case> earlier = {
        {"translucent rectangle", rect_(mixed, 2, 2, 58, 44, kFaded)},
        {"shadow rectangle", rect_(shadow, 8, 6, 50, 40, kWhite)},
        {"turned translucent", [](SoftRaster& r) { Turned(r, mixed.get(), 31, 22, 44, 36, -12, kWhite); }},
        {"turned flat", [](SoftRaster& r) { Turned(r, nullptr, 28, 25, 40, 30, 50, kTinted); }},
        {"turned translucent in one pass",
         [](SoftRaster& r) { TurnedQuad(r, mixed.get(), 31, 22, 44, 36, -12, kWhite); }},
    };
    // A thin occluder down the left side, named by a triangle before the others, shares the rows:
    // with it the earlier draw is walked past the occluders one by one instead of their union.
    OccluderQuad side;
    const float sideCorners[4][2] = {{0, 0}, {0, kH}, {1.2f, kH}, {1.2f, 0}};
    for (int i = 0; i < 4; ++i) std::tie(side.x[i], side.y[i]) = std::pair(sideCorners[i][0], sideCorners[i][1]);
    // Lower than the earlier draw's 2. An occluder hides only triangles numbered before its own,
    // so this one takes nothing away and the expectations are the same with it as without.
    side.triangle = 1;
    for (const Case& e : earlier)
        for (bool walked : {false, true}) {
            SCOPED_TRACE(std::string(e.name) + (walked ? ", walked" : ""));
            // Triangles 2 and 3 are the earlier draw, 4 and 5 the opaque card over it.
            auto scene = [&, walked](bool withCard, bool withOccluder) {
                // The flags are captured by value because they are parameters of `scene`, gone by
                // the time Frame runs the case. The quads and the earlier case are captured by
                // reference and outlive it.
                return Case{"", [&, withCard, withOccluder, walked](SoftRaster& r) {
                                quad.triangle = 4;
                                const OccluderQuad both[2] = {side, quad};
                                // Has to come before the draws it affects. The occluders are
                                // announced ahead of the card, and whether the card is then really
                                // drawn is up to `withCard`.
                                if (withOccluder) r.SetOccluders(walked ? both : &quad, walked ? 2 : 1);
                                // The numbers decide what is hidden: 2 comes before the occluder's
                                // 4, so the earlier draw is cut, while the card starts at 4 itself
                                // and isn't cut by its own occluder.
                                r.SetTriangle(2);
                                e.draw(r);
                                r.SetTriangle(4);
                                if (withCard) Turned(r, opaque.get(), 30, 23, 32, 24, 0.3f * 180 / 3.14159265f, kWhite);
                                // Withdraws the occluders while `both`, local to this call, still
                                // exists.
                                r.SetOccluders(nullptr, 0);
                            }};
            };
            // The card hides the gap, so the fast frame with occluders must equal the plain frame
            // without them. This alone would also pass if nothing were left out, which is why the
            // card is missing from the frames below.
            EXPECT_EQ(Frame(scene(true, true), true, true), Frame(scene(true, false), false, true));
            // Without the card the gap stays open: `left` has the earlier draw with its gap,
            // `drawn` has it whole, and `under` is the background alone.
            const std::vector<uint32_t> left = Frame(scene(false, true), true, true);
            const std::vector<uint32_t> drawn = Frame(scene(false, false), true, true);
            const std::vector<uint32_t> under = Frame(Case{"nothing", [](SoftRaster&) {}}, true, true);
            int inside = 0, leftOut = 0, outsideChanged = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const size_t i = static_cast<size_t>(y) * kW + x;
                    // Clearly inside (every side one way), clearly outside, or on an edge (neither
                    // checked).
                    int inner = 0, outer = 0;
                    for (int k = 0; k < 4; ++k) {
                        const int j = (k + 1) % 4;
                        // Cross product of the side with the way to the pixel centre: its sign
                        // tells the side of the line and its size is the distance times the side's
                        // length. With this order of corners points inside come out positive: the
                        // centre against the first side gives 20 * 14 = 280. This `side` and the
                        // `inner` above it hide the outer variables of the same names.
                        const float side = (quad.x[j] - quad.x[k]) * (y + 0.5f - quad.y[k]) -
                                           (quad.y[j] - quad.y[k]) * (x + 0.5f - quad.x[k]);
                        // The margin of 0.5 is about 0.018 pixels from a side 28 long and 0.025
                        // from one 20 long, so only centres practically on an edge are passed
                        // over.
                        inner += side < -0.5f;
                        outer += side > 0.5f;
                    }
                    // A pixel clearly outside has at least one side of each sign. One with a
                    // single sign but fewer than four clear sides is too near an edge, where
                    // rounding may decide either way.
                    if (inner < 4 && outer < 4 && (inner == 0 || outer == 0)) continue;
                    if (inner == 4 || outer == 4) {
                        ++inside;
                        // Equal to the background means the earlier draw didn't touch this pixel.
                        leftOut += left[i] == under[i];
                    } else {
                        EXPECT_EQ(left[i], drawn[i]) << "outside the quad at " << x << ", " << y;
                        // Shows that the earlier draw painted something beyond the occluder;
                        // otherwise the comparison above could pass on untouched background.
                        outsideChanged += left[i] != under[i];
                    }
                }
            // The occluder's area is 28 * 20 = 560, so more than 300 clear pixels guards against
            // the sign test sorting out nearly all of them.
            EXPECT_GT(inside, 300);
            EXPECT_EQ(leftOut, inside);
            EXPECT_GT(outsideChanged, 0);
        }
}

// A quad drawn in one pass leaves out what its two triangles drawn one by one would, also where
// an occluder is announced for its own second half (which hides the first half but not itself).
TEST_F(RasterFastPaths, AQuadInOnePassLeavesOutWhatItsTrianglesWould) {
    // The quad's triangles are 1 and 2. An occluder named 1 hides neither, 2 hides only the first,
    // and 3 hides both.
    for (int named : {1, 2, 3}) {
        SCOPED_TRACE("occluder of triangle " + std::to_string(named));
        auto scene = [named](bool onePass) {
            return Case{"", [named, onePass](SoftRaster& r) {
                            OccluderQuad quad;
                            // These corners all fall inside the turned 40 x 32 quad drawn below,
                            // so even when both halves are cut a rim of the quad is still painted.
                            const float xs[4] = {12, 14, 46, 44}, ys[4] = {34, 10, 12, 36};
                            for (int i = 0; i < 4; ++i) {
                                quad.x[i] = xs[i];
                                quad.y[i] = ys[i];
                            }
                            quad.triangle = named;
                            r.SetOccluders(&quad, 1);
                            const float c = std::cos(0.2f), s = std::sin(0.2f);
                            auto at = [&](float dx, float dy, float u, float v) {
                                return Vertex(30 + dx * c - dy * s, 23 + dx * s + dy * c, u, v, kFaded);
                            };
                            const RenderVertex a = at(-20, 16, 0, 1), b = at(-20, -16, 0, 0), d = at(20, -16, 1, 0),
                                               e = at(20, 16, 1, 1);
                            // The one-pass call has to count its first half as 1 and its second as
                            // 2 by itself; the other branch sets the 2 by hand.
                            r.SetTriangle(1);
                            if (onePass) {
                                r.DrawQuad(mixed.get(), a, b, d, e);
                            } else {
                                r.DrawTriangle(mixed.get(), a, b, d);
                                r.SetTriangle(2);
                                r.DrawTriangle(mixed.get(), a, d, e);
                            }
                            r.SetOccluders(nullptr, 0);
                        }};
        };
        // Both frames use the fast paths and the occluder, and nothing covers the gap afterwards,
        // so a pixel left out by one way and drawn by the other shows up as a difference.
        const std::vector<uint32_t> onePass = Frame(scene(true), true, true);
        EXPECT_EQ(onePass, Frame(scene(false), true, true));
        // Rules out two equal frames in which the quad was left out altogether.
        EXPECT_NE(onePass, Frame(Case{"nothing", [](SoftRaster&) {}}, true, true));
    }
}

}  // namespace

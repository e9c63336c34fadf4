/*
 * Turns each shape into a coverage value per pixel and passes it to Blend, which clips to the
 * texture and composites. Rectangles and circles take coverage from a signed distance to their
 * edge, negative inside, measured at the pixel centre. Polygons count sub-samples instead, and
 * text uses the alpha of glyphs rasterized into a scratch texture. A shape that draws calls
 * MarkChanged once, after its last pixel; Blend on its own does not call it.
 */
#include "engine/assets/Painter.h"

#include <algorithm>
#include <cmath>

#include "engine/image/Texture.h"
#include "engine/text/TextLayout.h"

namespace engine {

namespace {
// Signed distance from a point to the outline. qx and qy are measured from the rectangle shrunk by
// r, so subtracting r at the end rounds the corners. For a 100 x 40 box at the origin with r = 10,
// the point (50, 0.5) gives qx = -40, qy = 9.5 and a distance of -0.5, half a pixel inside; the
// corner point (0.5, 0.5) gives about 3.4, outside.
float RoundedRectDistance(float px, float py, float x, float y, float w, float h, float r) {
    float cx = x + w * 0.5f, cy = y + h * 0.5f;
    float qx = std::fabs(px - cx) - (w * 0.5f - r);
    float qy = std::fabs(py - cy) - (h * 0.5f - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}
// Mixes the four 8-bit channels separately, alpha included: t = 0 gives a, t = 1 gives b, and
// halfway between 0 and 255 rounds to 128.
uint32_t Lerp(uint32_t a, uint32_t b, float t) {
    uint32_t out = 0;
    for (int s = 0; s < 32; s += 8) {
        float va = (a >> s) & 0xff, vb = (b >> s) & 0xff;
        out |= static_cast<uint32_t>(std::lround(va + (vb - va) * t)) << s;
    }
    return out;
}
}  // namespace

void Painter::Blend(int x, int y, uint32_t rgba, float coverage) {
    // The shape loops run over their full bounds and rely on this test to drop pixels that lie off
    // the texture or are not covered.
    if (x < 0 || y < 0 || x >= _t.width() || y >= _t.height() || coverage <= 0) return;
    coverage = std::min(coverage, 1.0f);
    uint8_t* d = _t.data() + (static_cast<size_t>(y) * _t.width() + x) * 4;
    if (coverage >= 1.0f && (rgba & 0xff) == 0xff) {  // opaque: a plain store
        d[0] = static_cast<uint8_t>(rgba >> 24);
        d[1] = static_cast<uint8_t>(rgba >> 16);
        d[2] = static_cast<uint8_t>(rgba >> 8);
        d[3] = 0xff;
        return;
    }
    // Source-over with colours that are not premultiplied, hence the division by the resulting
    // alpha. White at alpha 128 over opaque black gives oa = 1 and channels of 128; over a fully
    // transparent pixel da is 0, so the source colour is kept exactly and the old colour does not
    // tint it.
    float sa = (rgba & 0xff) / 255.0f * coverage;
    float da = d[3] / 255.0f;
    float oa = sa + da * (1 - sa);
    // Both alphas can be zero, which would make the division below 0 / 0.
    if (oa <= 0) return;
    for (int i = 0; i < 3; ++i) {
        float sc = (rgba >> (24 - 8 * i)) & 0xff;
        d[i] = static_cast<uint8_t>(std::lround((sc * sa + d[i] * da * (1 - sa)) / oa));
    }
    d[3] = static_cast<uint8_t>(std::lround(oa * 255));
}

void Painter::FillRoundedRect(float x, float y, float w, float h, float r, uint32_t rgba) {
    // Caps the radius at half the shorter side so that opposite corners cannot overlap: a 100 x 20
    // box asked for r = 50 gets 10, a pill.
    r = std::min({r, w * 0.5f, h * 0.5f});
    // Pixels well inside (a pixel away from every edge and outside the corner squares) are fully
    // covered; only the rim needs the distance.
    float ix0 = x + std::max(r, 1.0f) + 1, ix1 = x + w - std::max(r, 1.0f) - 1;
    float iy0 = y + 1, iy1 = y + h - 1;
    float jx0 = x + 1, jx1 = x + w - 1, jy0 = y + std::max(r, 1.0f) + 1, jy1 = y + h - std::max(r, 1.0f) - 1;
    for (int py = static_cast<int>(std::floor(y)); py < static_cast<int>(std::ceil(y + h)); ++py)
        for (int px = static_cast<int>(std::floor(x)); px < static_cast<int>(std::ceil(x + w)); ++px) {
            float cx = px + 0.5f, cy = py + 0.5f;
            // Two overlapping boxes form a cross that leaves out the corners. For 100 x 40 with r
            // = 10 at the origin they span x 11..89, y 1..39 and x 1..99, y 11..29. In a very
            // small shape the bounds cross over, the boxes are empty and each pixel takes the
            // distance path.
            bool inside = (cx >= ix0 && cx <= ix1 && cy >= iy0 && cy <= iy1) ||
                          (cx >= jx0 && cx <= jx1 && cy >= jy0 && cy <= jy1);
            if (inside) {
                Blend(px, py, rgba, 1.0f);
                continue;
            }
            float d = RoundedRectDistance(cx, cy, x, y, w, h, r);
            // A ramp one pixel wide centred on the edge: d = -0.5 is full coverage, 0 is half, 0.5
            // is none.
            Blend(px, py, rgba, std::clamp(0.5f - d, 0.0f, 1.0f));
        }
    _t.MarkChanged();
}

void Painter::FillRoundedRectGradient(float x, float y, float w, float h, float r, uint32_t top, uint32_t bottom) {
    r = std::min({r, w * 0.5f, h * 0.5f});
    for (int py = static_cast<int>(std::floor(y)); py < static_cast<int>(std::ceil(y + h)); ++py) {
        // One colour per row, taken at the row's centre: with y = 0 and h = 10 the first row uses
        // t = 0.05 and the last 0.95, so neither end colour appears unmixed.
        uint32_t c = Lerp(top, bottom, h > 0 ? (py + 0.5f - y) / h : 0);
        for (int px = static_cast<int>(std::floor(x)); px < static_cast<int>(std::ceil(x + w)); ++px) {
            float d = RoundedRectDistance(px + 0.5f, py + 0.5f, x, y, w, h, r);
            Blend(px, py, c, std::clamp(0.5f - d, 0.0f, 1.0f));
        }
    }
    _t.MarkChanged();
}

// The stroke lies wholly inside the outline: it runs from the edge inward by width.
void Painter::StrokeRoundedRect(float x, float y, float w, float h, float r, float width, uint32_t rgba) {
    r = std::min({r, w * 0.5f, h * 0.5f});
    float band = std::max(r, 0.0f) + width + 2;  // only the ring can be touched
    for (int py = static_cast<int>(std::floor(y)); py < static_cast<int>(std::ceil(y + h)); ++py)
        for (int px = static_cast<int>(std::floor(x)); px < static_cast<int>(std::ceil(x + w)); ++px) {
            float cx = px + 0.5f, cy = py + 0.5f;
            // Pixels skipped here are deeper than width + 2 from each side, where the coverage
            // below would be zero, so the skip saves time without changing the picture.
            bool middle = cx > x + band && cx < x + w - band && cy > y + width + 2 && cy < y + h - width - 2;
            bool middle2 = cy > y + band && cy < y + h - band && cx > x + width + 2 && cx < x + w - width - 2;
            if (middle || middle2) continue;
            float d = RoundedRectDistance(px + 0.5f, py + 0.5f, x, y, w, h, r);
            // The first factor fades the outer edge, the second the inner edge at d = -width. With
            // width 2, d = -1 gives 1, d = -2 gives 0.5 and d = -2.5 gives 0.
            float cov = std::clamp(0.5f - d, 0.0f, 1.0f) * std::clamp(0.5f + d + width, 0.0f, 1.0f);
            Blend(px, py, rgba, cov);
        }
    _t.MarkChanged();
}

void Painter::FillCircle(float cx, float cy, float r, uint32_t rgba) {
    // The extra pixel on each side leaves room for the half-pixel fade beyond the radius.
    for (int py = static_cast<int>(cy - r - 1); py <= static_cast<int>(cy + r + 1); ++py)
        for (int px = static_cast<int>(cx - r - 1); px <= static_cast<int>(cx + r + 1); ++px) {
            float d = std::hypot(px + 0.5f - cx, py + 0.5f - cy) - r;
            Blend(px, py, rgba, std::clamp(0.5f - d, 0.0f, 1.0f));
        }
    _t.MarkChanged();
}

void Painter::StrokeCircle(float cx, float cy, float r, float width, uint32_t rgba) {
    for (int py = static_cast<int>(cy - r - 1); py <= static_cast<int>(cy + r + 1); ++py)
        for (int px = static_cast<int>(cx - r - 1); px <= static_cast<int>(cx + r + 1); ++px) {
            float d = std::hypot(px + 0.5f - cx, py + 0.5f - cy) - r;
            // The same two-edge product as in StrokeRoundedRect: r = 10 with width 2 paints radii
            // 8 to 10.
            Blend(px, py, rgba, std::clamp(0.5f - d, 0.0f, 1.0f) * std::clamp(0.5f + d + width, 0.0f, 1.0f));
        }
    _t.MarkChanged();
}

void Painter::FillPolygon(const std::vector<Vec2>& pts, uint32_t rgba) {
    if (pts.size() < 3) return;
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (const Vec2& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Even-odd test: counts the edges crossed by a ray going right from the point, and an odd
    // count means inside. Where a self-crossing outline covers an area twice, that area stays
    // empty.
    auto inside = [&](float x, float y) {
        bool in = false;
        // j trails i by one and starts at the last point, so the closing edge is tested without
        // repeating the first point in the list.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            // The strict comparison on both ends counts a vertex shared by two edges once, and it
            // rejects horizontal edges before the division by their zero height.
            if ((pts[i].y > y) != (pts[j].y > y) &&
                x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                in = !in;
        }
        return in;
    };
    for (int py = static_cast<int>(std::floor(y0)); py <= static_cast<int>(std::ceil(y1)); ++py)
        for (int px = static_cast<int>(std::floor(x0)); px <= static_cast<int>(std::ceil(x1)); ++px) {
            int n = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (inside(px + (sx + 0.5f) / 4, py + (sy + 0.5f) / 4)) ++n;
            // Coverage moves in steps of 1/16: 8 samples inside give 0.5.
            Blend(px, py, rgba, n / 16.0f);
        }
    _t.MarkChanged();
}

void Painter::DrawTextCentered(const std::string& text, float cx, float cy, float size, uint32_t rgba, bool bold) {
    TextSettings s;
    s.fontSize = size;
    s.bold = bold;
    s.richText = false;
    Texture glyphs(1, 1);
    TextLayout layout = LayoutText(text, s);
    // Glyphs are drawn opaque so that their alpha holds coverage alone. The requested alpha is
    // multiplied in once, in the loop below; passing it here as well would apply it twice.
    RasterizeText(layout, glyphs, rgba | 0xff);
    // Rounding to whole pixels maps glyph pixels one to one onto the target, with no resampling.
    // The size is read only after rasterizing, since the texture starts as 1 x 1.
    int ox = static_cast<int>(std::lround(cx - glyphs.width() * 0.5f));
    int oy = static_cast<int>(std::lround(cy - glyphs.height() * 0.5f));
    float alpha = (rgba & 0xff) / 255.0f;
    for (int y = 0; y < glyphs.height(); ++y)
        for (int x = 0; x < glyphs.width(); ++x) {
            uint32_t p = glyphs.GetPixel32(x, y);
            if ((p & 0xff) == 0) continue;
            Blend(ox + x, oy + y, (p & 0xffffff00) | 0xff, (p & 0xff) / 255.0f * alpha);
        }
    _t.MarkChanged();
}

}  // namespace engine

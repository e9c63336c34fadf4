// The currency pictures: a gold coin with an embossed star, a blue chip with white edge inlays, a
// violet cut gem; each plain, over a drop shadow or inside a halo, and as frames of a turn.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets/GeneratedArt.h"
#include "engine/assets/GeneratedArtParts.h"
#include "engine/assets/Painter.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"

namespace engine {

namespace {

// Paints the coin, chip and gem from discs and polygons scaled to the requested size, then derives
// the finished sprites from that one face. CurrencyIcon returns the face as it is or lays it over
// a blurred copy of its own opacity, while TurnAtlas resamples it column by column into the frames
// of a rotation. Any other kind is folded to Coin first, so such requests share the coin's cache
// entry. Both public methods capture their arguments by reference in the drawing lambda, which
// therefore has to run before they return.
IconKind CurrencyKind(IconKind kind) {
    return kind == IconKind::Chip || kind == IconKind::Gem ? kind : IconKind::Coin;
}

const char* KindName(IconKind kind) {
    switch (CurrencyKind(kind)) {
        case IconKind::Chip: return "chip";
        case IconKind::Gem: return "gem";
        default: return "coin";
    }
}

// Ten vertices 36 degrees apart, alternating between r and r * inner, with the first tip straight
// up.
std::vector<Vec2> StarPoints(float cx, float cy, float r, float inner) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; ++i) {
        float a = -Mathf::PI / 2 + i * Mathf::PI / 5;
        float rr = i % 2 ? r * inner : r;
        pts.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
    }
    return pts;
}

void DrawCoin(Texture& t, float s) {
    Painter p(t);
    const float c = s * 0.5f, r = s * 0.46f;
    // The wider, darker disc stays visible as a rim around the lighter one at 0.84 r. At s = 96, r
    // is 44.16, which leaves a margin of almost 4 pixels.
    GeneratedArtParts::FillLitDisc(t, c, c, r, 0xf0bf45ff, 0x8f5c0cff, c - r * 0.5f, c - r * 0.6f);
    GeneratedArtParts::FillLitDisc(t, c, c, r * 0.84f, 0xffe999ff, 0xdc9b1cff, c - r * 0.4f, c - r * 0.5f);
    p.StrokeCircle(c, c, r * 0.7f, s * 0.025f, 0xc0821acc);
    // The dark star lies slightly to the right and below, and the light one covers most of it; the
    // strip left over makes the star look raised. At s = 96 the shift is about 1.2 and 1.9 pixels.
    p.FillPolygon(StarPoints(c + s * 0.012f, c + s * 0.02f, r * 0.44f, 0.45f), 0xb37511ff);
    p.FillPolygon(StarPoints(c, c, r * 0.44f, 0.45f), 0xfff3c6ff);
}

void DrawChip(Texture& t, float s) {
    Painter p(t);
    const float c = s * 0.5f, r = s * 0.46f;
    GeneratedArtParts::FillLitDisc(t, c, c, r, 0x5b95f2ff, 0x173f8aff, c - r * 0.5f, c - r * 0.6f);
    for (int i = 0; i < 6; ++i) {
        // h is half an inlay's angle in radians, widened by 1.2 at the inner end so the inlay
        // doesn't taper as strongly as a true wedge. Ending at 0.97 r leaves a thin blue edge
        // outside.
        float a = i * Mathf::PI / 3 - Mathf::PI / 2, h = 0.17f;
        auto at = [&](float rr, float aa) { return Vec2{c + std::cos(aa) * rr, c + std::sin(aa) * rr}; };
        p.FillPolygon(
            {at(r * 0.7f, a - h * 1.2f), at(r * 0.97f, a - h), at(r * 0.97f, a + h), at(r * 0.7f, a + h * 1.2f)},
            0xf2f5fbff);
    }
    GeneratedArtParts::FillLitDisc(t, c, c, r * 0.64f, 0x4a86ecff, 0x1d4ca3ff, c - r * 0.3f, c - r * 0.4f);
    p.StrokeCircle(c, c, r * 0.55f, s * 0.022f, 0xffffffd0);
    p.FillPolygon({{c, c - r * 0.32f}, {c + r * 0.25f, c}, {c, c + r * 0.32f}, {c - r * 0.25f, c}}, 0xf2f5fbff);
}

void DrawGem(Texture& t, float s) {
    Painter p(t);
    const float c = s * 0.5f, r = s * 0.46f;
    // The facets share these exact corners, so they meet without gaps; move a value here rather
    // than in one polygon. At s = 96 the top is at 21.5, the girdle at 40.9 and the bottom tip at
    // 88.6.
    const float top = c - r * 0.6f, girdle = c - r * 0.16f, bottom = c + r * 0.92f;
    const float wide = r * 0.98f, table = r * 0.52f, mid = r * 0.22f;
    p.FillPolygon({{c - wide, girdle}, {c - table, top}, {c - mid, girdle}}, 0xc98af7ff);
    p.FillPolygon({{c - table, top}, {c + table, top}, {c + mid, girdle}, {c - mid, girdle}}, 0xe9c2ffff);
    p.FillPolygon({{c + table, top}, {c + wide, girdle}, {c + mid, girdle}}, 0xa45ee6ff);
    p.FillPolygon({{c - wide, girdle}, {c - mid, girdle}, {c, bottom}}, 0x9b50dcff);
    p.FillPolygon({{c - mid, girdle}, {c + mid, girdle}, {c, bottom}}, 0xb872f0ff);
    p.FillPolygon({{c + mid, girdle}, {c + wide, girdle}, {c, bottom}}, 0x6a24acff);
    // A glint on the table facet.
    const float gx = c - table * 0.45f, gy = top + r * 0.14f, g = r * 0.16f;
    p.FillPolygon({{gx, gy - g},
                   {gx + g * 0.25f, gy - g * 0.25f},
                   {gx + g, gy},
                   {gx + g * 0.25f, gy + g * 0.25f},
                   {gx, gy + g},
                   {gx - g * 0.25f, gy + g * 0.25f},
                   {gx - g, gy},
                   {gx - g * 0.25f, gy - g * 0.25f}},
                  0xffffffee);
}

std::shared_ptr<Texture> DrawFace(IconKind kind, int size) {
    auto t = Texture::Create(size, size, std::string(KindName(kind)));
    switch (CurrencyKind(kind)) {
        case IconKind::Chip: DrawChip(*t, static_cast<float>(size)); break;
        case IconKind::Gem: DrawGem(*t, static_cast<float>(size)); break;
        default: DrawCoin(*t, static_cast<float>(size)); break;
    }
    return t;
}

uint32_t GlowColour(IconKind kind) {
    switch (CurrencyKind(kind)) {
        case IconKind::Chip: return 0x8cc2ffff;
        case IconKind::Gem: return 0xe3a6ffff;
        default: return 0xffd561ff;
    }
}

}  // namespace

std::shared_ptr<Sprite> GeneratedArt::CurrencyIcon(IconKind kind, IconLook look, int size) {
    // Folding before the key is built makes Close and Coin the same entry.
    kind = CurrencyKind(kind);
    std::string key = std::string("currency ") + KindName(kind) + " " + std::to_string(static_cast<int>(look)) + " " +
                      std::to_string(size);
    return GeneratedArtParts::CachedSprite(key, [&] {
        auto face = DrawFace(kind, size);
        if (look == IconLook::Original) return Sprite::Create(face);
        // The margin gives the blur room to spread. Size 96 gives 12 a side and a 120 square,
        // blurred by 6 for the glow or 4 for the shadow, which drops by 5; the lower limits keep
        // small icons from rounding down to 0.
        const int margin = std::max(4, size / 8), full = size + 2 * margin;
        auto t = Texture::Create(full, full, face->name());
        GeneratedArtParts::DrawOver(*t, *face, margin, margin);
        std::vector<float> alpha =
            GeneratedArtParts::BlurredAlpha(*t, std::max(1, size / (look == IconLook::Glow ? 16 : 24)));
        auto out = Texture::Create(full, full, face->name());
        if (look == IconLook::Shadow)
            GeneratedArtParts::PaintAlphaMap(*out, alpha, 0x000000ff, 0.6f, 0.55f, 0, std::max(2, size / 18));
        else
            GeneratedArtParts::PaintAlphaMap(*out, alpha, GlowColour(kind), 2.4f, 0.9f, 0, 0);
        // The icon goes on last, because the halo or shadow also fills the area beneath it.
        GeneratedArtParts::DrawOver(*out, *t, 0, 0);
        return Sprite::Create(out);
    });
}

std::shared_ptr<SpriteAtlas> GeneratedArt::TurnAtlas(IconKind kind, int frames,
                                                     const std::function<std::string(int)>& nameOf, int size) {
    kind = CurrencyKind(kind);
    // Zero or negative counts would otherwise divide by zero in the grid and the angle.
    frames = std::max(1, frames);
    // A function cannot be part of a key, so the name of frame 0 stands in for it: two naming
    // schemes for the same kind, count and size must differ at frame 0 to get separate atlases.
    std::string key = std::string("turn ") + KindName(kind) + " " + std::to_string(frames) + " " +
                      std::to_string(size) + " " + nameOf(0);
    return GeneratedArtParts::CachedAtlas(key, [&] {
        auto face = DrawFace(kind, size);
        // Up to ten frames a row: 24 frames make 10 columns and 3 rows, and frame 23 lands in
        // column 3, row 2.
        const int cols = std::min(frames, 10), rows = (frames + cols - 1) / cols;
        auto tex = Texture::Create(cols * size, rows * size, std::string(KindName(kind)) + " turn");
        auto atlas = std::make_shared<SpriteAtlas>(std::string(KindName(kind)) + " turn");
        const float half = size * 0.5f;
        for (int i = 0; i < frames; ++i) {
            const float cosine = std::cos(2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(frames));
            // Edge-on the coin still shows its rim.
            const float squash = std::max(std::fabs(cosine), 0.07f);
            const bool back = cosine < 0;
            // Full face gives 1, edge-on 0.72, and the back is darkened by a further 0.82.
            const float shade = (back ? 0.82f : 1.0f) * (0.72f + 0.28f * std::fabs(cosine));
            const int col = i % cols, row = i / cols;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    // Works backwards from the target pixel's centre to the source column. Size
                    // 96, squash 0.5, x = 60 gives 12.5 / 0.5 + 48 = 73, then 72.5 after the
                    // half-pixel step: an even mix of columns 72 and 73.
                    float u = (x + 0.5f - half) / squash + half;
                    if (back) u = size - u;
                    u -= 0.5f;
                    if (u < -1 || u > size) continue;
                    int u0 = static_cast<int>(std::floor(u));
                    float f = u - u0;
                    uint32_t a = face->GetPixel32(u0, y), b = face->GetPixel32(u0 + 1, y);
                    // Colours are weighted by opacity, so a transparent neighbour adds none of its
                    // colour to the edge. An opaque pixel mixed half and half with an empty one
                    // keeps its own colour, before shading, at opacity 128.
                    float aa = (a & 0xff) * (1 - f), ba = (b & 0xff) * f, alpha = aa + ba;
                    // Almost empty pixels stay untouched, which also keeps the division by alpha
                    // below away from zero.
                    if (alpha < 0.5f) continue;
                    uint32_t out = static_cast<uint32_t>(std::lround(alpha));
                    for (int sh = 8; sh < 32; sh += 8) {
                        float v = (((a >> sh) & 0xff) * aa + ((b >> sh) & 0xff) * ba) / alpha * shade;
                        out |= static_cast<uint32_t>(std::clamp(std::lround(v), 0l, 255l)) << sh;
                    }
                    tex->SetPixel32(col * size + x, row * size + y, out);
                }
            // Measured from the bottom, unlike the pixel rows above: with 3 rows of 96, row 0 gets
            // y = 288 - 96 = 192.
            Rect r(static_cast<float>(col * size), static_cast<float>(tex->height() - (row + 1) * size),
                   static_cast<float>(size), static_cast<float>(size));
            atlas->Add(Sprite::Create(tex, r, nameOf(i)));
        }
        return atlas;
    });
}

}  // namespace engine

// The end-of-game reward pictures: badge plates, the rating sign, the star, the booster icons and
// the fly-in clip's beam, banner halves and veil.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/GeneratedArt.h"
#include "engine/assets/GeneratedArtParts.h"
#include "engine/assets/Painter.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"

namespace engine {

namespace {

constexpr int kPlateHeight = 64;
constexpr float kPlateRadius = 22;

// Corners alternate between r and r * inner, beginning straight up; five points give ten corners.
std::vector<Vec2> StarPoints(float cx, float cy, float r, float inner, int points = 5) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        const float a = -Mathf::PI / 2 + static_cast<float>(i) * Mathf::PI / static_cast<float>(points);
        const float rr = i % 2 ? r * inner : r;
        pts.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
    }
    return pts;
}

// Unlike the Mix in GeneratedArtParts.cpp, this one clamps each channel rather than k, and cuts
// the fraction off instead of rounding: 0x7f taken 0.45 of the way to 0 gives 69.
uint32_t Mix(uint32_t a, uint32_t b, float k) {
    uint32_t out = 0;
    for (int s = 0; s < 32; s += 8) {
        const float va = static_cast<float>((a >> s) & 0xff), vb = static_cast<float>((b >> s) & 0xff);
        out |= static_cast<uint32_t>(std::clamp(va + (vb - va) * k, 0.0f, 255.0f)) << s;
    }
    return out;
}

// Colours as 0xRRGGBBAA, in the order RewardPlate paints them: rim, the body's gradient from top
// to bottom, then a see-through shine.
struct PlateLook {
    uint32_t rim, top, bottom, shine;
};

PlateLook LookOf(RewardPlateKind kind) {
    switch (kind) {
        case RewardPlateKind::RatingWon: return {0x6b4a06ff, 0xffe9a3ff, 0xe0a93aff, 0xffffff70};
        case RewardPlateKind::Lost: return {0xa3222aff, 0x3a3f46ff, 0x1d2126ff, 0xffffff22};
        case RewardPlateKind::MoneyWon:
        // A kind without a case of its own gets the same look as MoneyWon.
        default: return {0xd9a441ff, 0x23402fff, 0x0f2118ff, 0xffffff26};
    }
}

// A booster badge: a hexagon in the booster's colour with an upward arrow, as many chevrons as
// its number asks for.
void DrawBooster(Texture& t, uint32_t light, uint32_t dark, int chevrons) {
    // All measures come from the width, so the texture has to be square.
    const float s = static_cast<float>(t.width()), c = s * 0.5f;
    Painter p(t);
    auto hexagon = [&](float r) {
        std::vector<Vec2> pts;
        for (int i = 0; i < 6; ++i) {
            // Starting at 30 degrees puts one corner straight down and one straight up.
            const float a = Mathf::PI / 6 + static_cast<float>(i) * Mathf::PI / 3;
            pts.push_back({c + std::cos(a) * r, c + std::sin(a) * r});
        }
        return pts;
    };
    p.FillPolygon(hexagon(s * 0.48f), 0x1a1206ff);
    p.FillPolygon(hexagon(s * 0.42f), dark);
    p.FillPolygon(hexagon(s * 0.36f), light);
    for (int i = 0; i < chevrons; ++i) {
        // Chevrons stack upwards 0.16 of the size apart, and the first starts lower when there are
        // more. One sits at 0.12 below the centre; two sit at 0.20 and 0.04. Each is 0.08 thick,
        // which leaves an equal gap between them.
        const float y = c + s * (0.12f - 0.16f * static_cast<float>(i) + 0.08f * static_cast<float>(chevrons - 1));
        const float w = s * 0.2f, h = s * 0.12f, k = s * 0.08f;
        std::vector<Vec2> chevron = {{c - w, y},     {c, y - h},     {c + w, y},
                                     {c + w, y + k}, {c, y - h + k}, {c - w, y + k}};
        p.FillPolygon(chevron, 0xffffffff);
    }
}

uint32_t NameColour(const std::string& name) {
    // A stable hue from the name; the booster is only drawn, never interpreted.
    uint32_t h = 2166136261u;
    // Unsigned arithmetic wraps, so a name gives the same colour on every run. Reading bytes as
    // unsigned char keeps those above 127 from turning negative where plain char is signed.
    for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
    const float hue = static_cast<float>(h % 360) / 60.0f;
    // The channel that rises or falls within the current sixth of the colour circle. A hue of 90
    // degrees is 1.5 here, so x = 0.5 and red is half while green is full.
    const float x = 1 - std::fabs(std::fmod(hue, 2.0f) - 1);
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
        case 0: r = 1, g = x; break;
        case 1: r = x, g = 1; break;
        case 2: g = 1, b = x; break;
        case 3: g = x, b = 1; break;
        case 4: r = x, b = 1; break;
        default: r = 1, b = x; break;
    }
    // Keeps each channel between 70 and 240, so no name gives black or a fully pure colour. The
    // 90-degree hue becomes 155, 240, 70.
    auto channel = [](float v) { return static_cast<uint32_t>(70 + v * 170); };
    return (channel(r) << 24) | (channel(g) << 16) | (channel(b) << 8) | 0xffu;
}

}  // namespace

std::shared_ptr<Sprite> GeneratedArt::RewardPlate(RewardPlateKind kind) {
    return GeneratedArtParts::CachedSprite("reward plate " + std::to_string(static_cast<int>(kind)), [kind] {
        const PlateLook look = LookOf(kind);
        const int w = 64;
        auto t = Texture::Create(w, kPlateHeight, "reward plate");
        Painter p(*t);
        p.FillRoundedRect(0, 0, w, kPlateHeight, kPlateRadius, look.rim);
        // Inset by 3 pixels with the radius also 3 smaller, so the rim keeps an even width round
        // the corners.
        p.FillRoundedRectGradient(3, 3, w - 6, kPlateHeight - 6, kPlateRadius - 3, look.top, look.bottom);
        p.FillRoundedRect(8, 6, w - 16, 16, 8, look.shine);
        auto s = Sprite::Create(t);
        // The 24-pixel borders hold the whole 22-pixel corner, so widening the plate stretches
        // just the 16 columns between them. With no top or bottom border, a change of height would
        // stretch the corners too.
        s->borderLeft = s->borderRight = kPlateRadius + 2;
        s->borderTop = s->borderBottom = 0;
        return s;
    });
}

std::shared_ptr<Sprite> GeneratedArt::RewardRatingIcon(int size) {
    return GeneratedArtParts::CachedSprite("reward rating " + std::to_string(size), [size] {
        auto t = Texture::Create(size, size, "reward rating");
        const float s = static_cast<float>(size), c = s * 0.5f;
        Painter p(*t);
        // A laurel-less cup: bowl, stem and foot in gold with a dark outline.
        const uint32_t ink = 0x4a3204ff, gold = 0xffd45cff, deep = 0xc08a18ff;
        // Each gold part is a smaller shape laid over a dark one, so the order of these calls
        // makes the outline.
        p.FillRoundedRect(s * 0.22f, s * 0.12f, s * 0.56f, s * 0.42f, s * 0.2f, ink);
        p.FillRoundedRect(s * 0.26f, s * 0.15f, s * 0.48f, s * 0.36f, s * 0.17f, gold);
        p.StrokeCircle(s * 0.22f, s * 0.3f, s * 0.11f, s * 0.05f, ink);
        p.StrokeCircle(s * 0.78f, s * 0.3f, s * 0.11f, s * 0.05f, ink);
        p.FillRoundedRect(c - s * 0.06f, s * 0.5f, s * 0.12f, s * 0.2f, 1, ink);
        p.FillRoundedRect(s * 0.28f, s * 0.7f, s * 0.44f, s * 0.14f, s * 0.05f, ink);
        p.FillRoundedRect(s * 0.31f, s * 0.72f, s * 0.38f, s * 0.09f, s * 0.04f, deep);
        p.FillPolygon(StarPoints(c, s * 0.31f, s * 0.12f, 0.45f), 0xfff6d0ff);
        return Sprite::Create(t);
    });
}

std::shared_ptr<Sprite> GeneratedArt::RewardStar(int size) {
    return GeneratedArtParts::CachedSprite("reward star " + std::to_string(size), [size] {
        auto t = Texture::Create(size, size, "reward star");
        const float s = static_cast<float>(size), c = s * 0.5f;
        Painter p(*t);
        // The large star of the clip has a soft halo; the small one beside a value a heavier
        // outline, so it reads on the light plate.
        const bool small = size < 64;
        // Six faint discs from radius 0.48 down to 0.33 of the size overlap, so the glow builds up
        // towards the centre.
        if (!small)
            for (int i = 6; i > 0; --i) p.FillCircle(c, c, s * (0.3f + 0.03f * static_cast<float>(i)), 0xffe08a10);
        // The dark star is larger and slightly lower than the one above it, which makes the
        // outline heavier underneath. The difference in radius is 0.09 of the size for a small
        // star and 0.04 for a large one.
        p.FillPolygon(StarPoints(c, c + s * 0.02f, s * (small ? 0.49f : 0.42f), 0.5f), 0x6a4506ff);
        p.FillPolygon(StarPoints(c, c, s * (small ? 0.4f : 0.38f), 0.47f), small ? 0xd08a12ff : 0xe0a93aff);
        p.FillPolygon(StarPoints(c, c, s * 0.27f, 0.47f), 0xffe38aff);
        p.FillCircle(c - s * 0.06f, c - s * 0.08f, s * 0.05f, 0xffffffc0);
        return Sprite::Create(t);
    });
}

std::shared_ptr<Sprite> GeneratedArt::BoosterIcon(const std::string& codename, int size) {
    return GeneratedArtParts::CachedSprite("booster " + std::to_string(size) + " " + codename, [&] {
        auto t = Texture::Create(size, size, "booster");
        uint32_t light = NameColour(codename);
        int chevrons = 1;
        if (codename == "booster_1") light = 0x7fd4ffff;
        // The comma joins both assignments into one statement, so the second chevron also depends
        // on this test. Other names keep the colour from NameColour and one chevron.
        if (codename == "booster_2") light = 0xc59bffff, chevrons = 2;
        DrawBooster(*t, light, Mix(light, 0x000000ff, 0.45f), chevrons);
        // Naming the sprite here stops CachedSprite from naming it after the key, which also
        // contains the size.
        return Sprite::Create(t, codename);
    });
}

std::shared_ptr<SpriteAtlas> GeneratedArt::BoosterAtlas() {
    return GeneratedArtParts::CachedAtlas("booster atlas", [] {
        auto atlas = std::make_shared<SpriteAtlas>("Boosters");
        // BoosterIcon goes through the sprite cache, so the atlas shares its sprites with direct
        // callers. Each icon keeps its own texture instead of being copied into a common one.
        for (const char* name : {"booster_1", "booster_2"}) atlas->Add(BoosterIcon(name));
        return atlas;
    });
}

std::shared_ptr<Sprite> GeneratedArt::RewardBeam() {
    return GeneratedArtParts::CachedSprite("reward beam", [] {
        const int w = 64, h = 32;
        auto t = Texture::Create(w, h, "reward beam");
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // A white core fading to nothing above and below, and towards both ends.
                const float v = std::fabs((static_cast<float>(y) + 0.5f) / h - 0.5f) * 2;
                const float u = std::min(static_cast<float>(x) + 0.5f, w - static_cast<float>(x) - 0.5f) / 16;
                // The power narrows the core: the middle rows have an alpha of about 237, while
                // row 8, about halfway to the edge, has 63. The ends ramp up over 16 columns, the
                // same width as the side borders, so stretching leaves the fades alone.
                const float a = std::pow(std::max(0.0f, 1 - v), 2.2f) * std::min(1.0f, u);
                const uint32_t alpha = static_cast<uint32_t>(std::clamp(a, 0.0f, 1.0f) * 255);
                t->SetPixel32(x, y, 0xffffff00u | alpha);
            }
        auto s = Sprite::Create(t);
        s->borderLeft = s->borderRight = 16;
        return s;
    });
}

std::shared_ptr<Sprite> GeneratedArt::RewardBand(bool upper) {
    return GeneratedArtParts::CachedSprite(upper ? "reward band upper" : "reward band lower", [upper] {
        const int w = 64, h = 50;
        auto t = Texture::Create(w, h, "reward band");
        for (int y = 0; y < h; ++y) {
            // Dark cloth with a gold line on the outer edge; the inner edge meets the other half.
            const int outer = upper ? y : h - 1 - y;
            uint32_t colour = 0x0c1a12d8u;
            if (outer < 2)
                colour = 0x0c1a1290u;
            else if (outer < 5)
                colour = 0xd9a441ffu;
            for (int x = 0; x < w; ++x) {
                const float edge = std::min(static_cast<float>(x) + 0.5f, w - static_cast<float>(x) - 0.5f) / 24;
                // Scales the row's own alpha, so gold and cloth fade together at the ends: gold
                // starts at 5 in column 0 and is full from column 24, where the border stops.
                const uint32_t a = static_cast<uint32_t>(static_cast<float>(colour & 0xff) * std::min(1.0f, edge));
                t->SetPixel32(x, y, (colour & 0xffffff00u) | a);
            }
        }
        auto s = Sprite::Create(t);
        s->borderLeft = s->borderRight = 24;
        return s;
    });
}

std::shared_ptr<Sprite> GeneratedArt::RewardVeil() {
    return GeneratedArtParts::CachedSprite("reward veil", [] {
        const int n = 48;
        auto t = Texture::Create(n, n, "reward veil");
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // White, more opaque towards the edges: tinted black it darkens the corners most.
                const float dx = std::fabs((static_cast<float>(x) + 0.5f) / n - 0.5f) * 2;
                const float dy = std::fabs((static_cast<float>(y) + 0.5f) / n - 0.5f) * 2;
                // Taking the larger distance makes the areas of equal opacity square. Alpha runs
                // from 180 in the middle to 253 at the edge.
                const float a = 0.7f + 0.3f * std::min(1.0f, std::max(dx, dy));
                t->SetPixel32(x, y, 0xffffff00u | static_cast<uint32_t>(a * 255));
            }
        auto s = Sprite::Create(t);
        // Leaves an 8-pixel middle to stretch, so most of the darkening stays in borders of fixed
        // width.
        s->borderLeft = s->borderRight = s->borderTop = s->borderBottom = 20;
        return s;
    });
}

}  // namespace engine

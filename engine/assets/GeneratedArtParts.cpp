/*
 * Keeps drawn sprites and atlases in two maps that live as long as the program, and shades pixels
 * for the drawing code. A cached request looks up its key, runs the maker on a miss and hands out
 * the same shared object until the cache is cleared. The disc and ring fills work out a coverage
 * and a colour at each pixel centre and blend them through Painter. Soft shadows take two steps:
 * blur a picture's alpha into a float map, then paint that map in one colour on a texture of the
 * same size. The maps have no lock.
 */
#include "engine/assets/GeneratedArtParts.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/assets/Painter.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"

namespace engine {

namespace {

std::map<std::string, std::shared_ptr<Sprite>>& Sprites() {
    static std::map<std::string, std::shared_ptr<Sprite>> c;
    return c;
}
std::map<std::string, std::shared_ptr<SpriteAtlas>>& Atlases() {
    static std::map<std::string, std::shared_ptr<SpriteAtlas>> c;
    return c;
}

// Mixes all four bytes, alpha included, and rounds: 0x00 and 0xff at 0.5 give 128. The clamp
// matters because FillRing can pass values just outside 0 to 1 at its rim, and a byte out of range
// would spill into its neighbour.
uint32_t Mix(uint32_t a, uint32_t b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    uint32_t out = 0;
    for (int s = 0; s < 32; s += 8) {
        float va = static_cast<float>((a >> s) & 0xff), vb = static_cast<float>((b >> s) & 0xff);
        out |= static_cast<uint32_t>(std::lround(va + (vb - va) * t)) << s;
    }
    return out;
}

// One horizontal or vertical box pass of the given radius.
void BoxPass(std::vector<float>& a, int w, int h, int radius, bool horizontal) {
    // Results go to a second buffer because later windows on the line still read the original
    // values.
    std::vector<float> out(a.size());
    const int n = horizontal ? w : h, lines = horizontal ? h : w;
    for (int line = 0; line < lines; ++line) {
        auto at = [&](int i) -> float& {
            return horizontal ? a[static_cast<size_t>(line) * w + i] : a[static_cast<size_t>(i) * w + line];
        };
        float sum = 0;
        for (int i = -radius; i <= radius; ++i)
            if (i >= 0 && i < n) sum += at(i);
        for (int i = 0; i < n; ++i) {
            size_t o = horizontal ? static_cast<size_t>(line) * w + i : static_cast<size_t>(i) * w + line;
            out[o] = sum / static_cast<float>(2 * radius + 1);
            int leave = i - radius, enter = i + radius + 1;
            if (leave >= 0) sum -= at(leave);
            if (enter < n) sum += at(enter);
        }
    }
    a.swap(out);
}

}  // namespace

// On a hit make is not run, so the key must hold everything that changes the picture, such as its
// size. make must not return null, as the result's name is read at once; a name it has set is
// kept.
std::shared_ptr<Sprite> GeneratedArtParts::CachedSprite(const std::string& key,
                                                        const std::function<std::shared_ptr<Sprite>()>& make) {
    auto& c = Sprites();
    if (auto it = c.find(key); it != c.end()) return it->second;
    auto s = make();
    if (s->name.empty()) s->name = key;
    c[key] = s;
    return s;
}

std::shared_ptr<SpriteAtlas> GeneratedArtParts::CachedAtlas(const std::string& key,
                                                            const std::function<std::shared_ptr<SpriteAtlas>()>& make) {
    auto& c = Atlases();
    if (auto it = c.find(key); it != c.end()) return it->second;
    auto a = make();
    c[key] = a;
    return a;
}

// Drops only the cache's own references: pictures still held elsewhere stay alive, and the next
// request draws a new object.
void GeneratedArtParts::ClearCache() {
    Sprites().clear();
    Atlases().clear();
}

void GeneratedArtParts::FillLitDisc(Texture& t, float cx, float cy, float r, uint32_t light, uint32_t dark, float lx,
                                    float ly) {
    Painter p(t);
    // The greatest distance from the light point to the rim, so the colour reaches dark just at
    // the far side. Radius 7.5 with the light 3 left and 3 up gives about 11.7.
    const float reach = r + std::hypot(lx - cx, ly - cy);
    for (int y = static_cast<int>(std::floor(cy - r)); y <= static_cast<int>(std::ceil(cy + r)); ++y)
        for (int x = static_cast<int>(std::floor(cx - r)); x <= static_cast<int>(std::ceil(cx + r)); ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // Fades over one pixel across the rim: a pixel centre exactly on it gets 0.5.
            float coverage = std::clamp(r - std::hypot(px - cx, py - cy) + 0.5f, 0.0f, 1.0f);
            if (coverage <= 0) continue;
            float k = std::hypot(px - lx, py - ly) / reach;
            p.Blend(x, y, Mix(light, dark, k * k * 0.6f + k * 0.4f), coverage);
        }
}

void GeneratedArtParts::FillRing(Texture& t, float cx, float cy, float rOuter, float rInner, uint32_t top,
                                 uint32_t bottom) {
    Painter p(t);
    for (int y = static_cast<int>(std::floor(cy - rOuter)); y <= static_cast<int>(std::ceil(cy + rOuter)); ++y)
        for (int x = static_cast<int>(std::floor(cx - rOuter)); x <= static_cast<int>(std::ceil(cx + rOuter)); ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            float coverage =
                std::min(std::clamp(rOuter - d + 0.5f, 0.0f, 1.0f), std::clamp(d - rInner + 0.5f, 0.0f, 1.0f));
            if (coverage <= 0) continue;
            p.Blend(x, y, Mix(top, bottom, (y + 0.5f - (cy - rOuter)) / (2 * rOuter)), coverage);
        }
}

std::vector<float> GeneratedArtParts::BlurredAlpha(const Texture& t, int radius) {
    const int w = t.width(), h = t.height();
    std::vector<float> a(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) a[static_cast<size_t>(y) * w + x] = (t.GetPixel32(x, y) & 0xff) / 255.0f;
    // Three box blurs in a row come close to a Gaussian and spread the alpha by up to three times
    // radius. Radius 0 returns it unblurred.
    if (radius > 0)
        for (int pass = 0; pass < 3; ++pass) {
            BoxPass(a, w, h, radius, true);
            BoxPass(a, w, h, radius, false);
        }
    return a;
}

void GeneratedArtParts::PaintAlphaMap(Texture& t, const std::vector<float>& alpha, uint32_t rgb, float gain,
                                      float maxAlpha, int dx, int dy) {
    Painter p(t);
    const int w = t.width(), h = t.height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sx = x - dx, sy = y - dy;
            if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
            float a = std::min(alpha[static_cast<size_t>(sy) * w + sx] * gain, maxAlpha);
            if (a > 0.002f) p.Blend(x, y, (rgb & 0xffffff00u) | 0xffu, a);
        }
}

void GeneratedArtParts::DrawOver(Texture& dst, const Texture& src, int x0, int y0) {
    Painter p(dst);
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            uint32_t c = src.GetPixel32(x, y);
            if ((c & 0xff) == 0) continue;
            // The colour goes in as opaque and its own alpha as the coverage, so the alpha is
            // counted once.
            p.Blend(x0 + x, y0 + y, c | 0xffu, (c & 0xff) / 255.0f);
        }
}

}  // namespace engine

/*
 * Paints small textures in code and wraps them as sprites. A public method builds a key from the
 * picture's name and its size or colours and passes Cached a lambda that does the painting, so the
 * drawing runs on the first request for that key and later requests share the same sprite. Shapes
 * are placed in fractions of the side, which lets one recipe serve different sizes. Colours are
 * packed as red, green, blue, alpha from the high byte down.
 */
#include "menu/MenuArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Painter.h"
#include "engine/core/Math.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"

namespace zavik {

namespace {

using engine::Painter;
using engine::Sprite;
using engine::Texture;

// The key alone identifies a picture: two recipes under one key would both return whichever was
// painted first. Entries are not evicted, so a new size or colour pair adds one for the rest of
// the run. The recipe must return a sprite, since its name is set without a null check.
std::shared_ptr<Sprite> Cached(const std::string& key, const std::function<std::shared_ptr<Sprite>()>& make) {
    static std::map<std::string, std::shared_ptr<Sprite>> cache;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    std::shared_ptr<Sprite> sprite = make();
    sprite->name = key;
    cache.emplace(key, sprite);
    return sprite;
}

std::string Key(const char* name, int size) {
    return std::string(name) + " " + std::to_string(size);
}

}  // namespace

std::shared_ptr<Sprite> MenuArt::Player(int size) {
    return Cached(Key("menu player", size), [size] {
        auto t = Texture::Create(size, size, "player");
        Painter p(*t);
        const float s = static_cast<float>(size);
        p.FillCircle(s * 0.5f, s * 0.3f, s * 0.19f, 0xffffffff);
        // The head ends at 0.49 of the side and the body starts at 0.54, which leaves a gap of 3.2
        // pixels at size 64.
        p.FillRoundedRect(s * 0.2f, s * 0.54f, s * 0.6f, s * 0.42f, s * 0.2f, 0xffffffff);
        return Sprite::Create(t);
    });
}

std::shared_ptr<Sprite> MenuArt::Dice(int size) {
    return Cached(Key("menu dice", size), [size] {
        auto t = Texture::Create(size, size, "dice");
        Painter p(*t);
        const float s = static_cast<float>(size);
        p.FillRoundedRect(s * 0.06f, s * 0.06f, s * 0.88f, s * 0.88f, s * 0.18f, 0xffffffff);
        const float r = s * 0.08f;
        // Four pips at 0.3 and 0.7 of the side and one in the middle. At size 64 the first is
        // centred on 19.2, 19.2 with a radius of 5.12.
        for (const auto& [x, y] : {std::pair{0.3f, 0.3f}, {0.7f, 0.3f}, {0.5f, 0.5f}, {0.3f, 0.7f}, {0.7f, 0.7f}})
            p.FillCircle(s * x, s * y, r, 0x3b3e4aff);
        return Sprite::Create(t);
    });
}

std::shared_ptr<Sprite> MenuArt::Gear(int size) {
    return Cached(Key("menu gear", size), [size] {
        auto t = Texture::Create(size, size, "gear");
        Painter p(*t);
        const float c = size * 0.5f;
        const float outer = size * 0.46f, inner = size * 0.34f;
        std::vector<engine::Vec2> points;
        constexpr int kTeeth = 8;
        for (int i = 0; i < kTeeth * 4; ++i) {
            const float a = (static_cast<float>(i) / (kTeeth * 4)) * 2 * engine::Mathf::PI;
            // Four points make a tooth: steps 1 and 2 lie on the outer radius, steps 0 and 3 on
            // the inner one. With 8 teeth that is 32 points, 11.25 degrees apart; at size 96 the
            // radii are 44.16 and 32.64.
            const float r = (i % 4 == 1 || i % 4 == 2) ? outer : inner;
            points.emplace_back(c + std::cos(a) * r, c + std::sin(a) * r);
        }
        p.FillPolygon(points, 0xffffffff);
        // Punch the hole: the painter blends, so clear the pixels directly.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float dx = x + 0.5f - c, dy = y + 0.5f - c;
                // Squared distances are compared, and 0.0196 is 0.14 squared, so the hole's radius
                // is 14% of the side: 13.44 pixels at size 96. Writing 0 clears the alpha as well.
                if (dx * dx + dy * dy < size * size * 0.0196f) t->SetPixel32(x, y, 0);
            }
        return Sprite::Create(t);
    });
}

std::shared_ptr<Sprite> MenuArt::Cup(int size) {
    return Cached(Key("menu cup", size), [size] {
        auto t = Texture::Create(size, size, "cup");
        Painter p(*t);
        const float s = static_cast<float>(size);
        p.StrokeCircle(s * 0.22f, s * 0.32f, s * 0.12f, s * 0.06f, 0xffffffff);
        p.StrokeCircle(s * 0.78f, s * 0.32f, s * 0.12f, s * 0.06f, 0xffffffff);
        // Drawn after the two rings, the bowl covers their inner parts and leaves the outer parts
        // as handles.
        p.FillPolygon({{s * 0.22f, s * 0.14f}, {s * 0.78f, s * 0.14f}, {s * 0.66f, s * 0.56f}, {s * 0.34f, s * 0.56f}},
                      0xffffffff);
        // The stem starts at 0.54, slightly inside the bowl that ends at 0.56, so no seam shows
        // between them.
        p.FillRoundedRect(s * 0.44f, s * 0.54f, s * 0.12f, s * 0.2f, 0, 0xffffffff);
        p.FillRoundedRect(s * 0.28f, s * 0.74f, s * 0.44f, s * 0.12f, s * 0.04f, 0xffffffff);
        return Sprite::Create(t);
    });
}

std::shared_ptr<Sprite> MenuArt::RadioRing(int size) {
    return Cached(Key("menu ring", size), [size] {
        auto t = Texture::Create(size, size, "ring");
        Painter p(*t);
        const float c = size * 0.5f;
        p.StrokeCircle(c, c, size * 0.42f, size * 0.08f, 0xffffffff);
        return Sprite::Create(t);
    });
}

std::shared_ptr<Sprite> MenuArt::RadioDot(int size) {
    return Cached(Key("menu dot", size), [size] {
        auto t = Texture::Create(size, size, "dot");
        Painter p(*t);
        // The radius of 0.24 stays well inside the ring's 0.42, so a dot laid over a ring of the
        // same size leaves a gap.
        p.FillCircle(size * 0.5f, size * 0.5f, size * 0.24f, 0xffffffff);
        return Sprite::Create(t);
    });
}

std::shared_ptr<Sprite> MenuArt::Cloth() {
    return Cached("menu cloth", [] {
        constexpr int kWidth = 150, kHeight = 267;
        auto t = Texture::Create(kWidth, kHeight, "cloth");
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const float dx = (x - kWidth * 0.5f) / kWidth, dy = (y - kHeight * 0.42f) / kHeight;
                // The light is 1 at the centre and reaches 0 at a distance of 1 / 1.7, about 0.59.
                // The factor 1.6 makes it fade faster sideways: there it is gone at about 0.46 of
                // the width, just before the edge.
                const float light = std::max(0.0f, 1.0f - std::sqrt(dx * dx * 1.6f + dy * dy) * 1.7f);
                // A faint weave keeps the large flat areas from banding.
                const float weave = ((x + y) % 2 == 0) ? 0.006f : 0.0f;
                // Mixes from base to top by the light and scales to a byte. Green without the
                // weave runs from 40 in the dark to 86 in full light. The clamp keeps a value from
                // spilling into the neighbouring channel when shifted.
                const auto channel = [&](float base, float top) {
                    return static_cast<uint32_t>(std::clamp((base + (top - base) * light + weave) * 255, 0.0f, 255.0f));
                };
                t->SetPixel32(x, y,
                              (channel(0.03f, 0.09f) << 24) | (channel(0.16f, 0.34f) << 16) |
                                  (channel(0.10f, 0.21f) << 8) | 0xffu);
            }
        return Sprite::Create(t);
    });
}

std::shared_ptr<Sprite> MenuArt::TabCard(unsigned fill, unsigned edge) {
    char key[64];
    std::snprintf(key, sizeof key, "menu tab card %08x %08x", fill, edge);
    return Cached(key, [fill, edge] {
        constexpr int kSize = 96;
        constexpr float kRadius = 34;
        auto t = Texture::Create(kSize, kSize, "tab card");
        Painter p(*t);
        // Rounded on top only: the lower half is drawn square over the rounded body.
        p.FillRoundedRect(0, 0, kSize, kSize, kRadius, edge);
        p.FillRoundedRect(0, kSize * 0.5f, kSize, kSize * 0.5f, 0, edge);
        // The fill is inset by 2 pixels at the sides and 3 at the top, so the edge colour shows as
        // a rim there; it reaches the bottom, where no rim remains.
        p.FillRoundedRect(2, 3, kSize - 4, kSize - 3, kRadius - 2, fill);
        p.FillRoundedRect(2, kSize * 0.5f, kSize - 4, kSize * 0.5f, 0, fill);
        auto sprite = Sprite::Create(t);
        // The 36-pixel borders hold the whole rounded corner and leave 24 of the 96 pixels as the
        // middle that stretches.
        sprite->borderLeft = sprite->borderRight = sprite->borderTop = sprite->borderBottom = kRadius + 2;
        return sprite;
    });
}

}  // namespace zavik

// The seats' own pictures: the turn-timer ring, the glow round the avatar of the seat that must
// act, the offline mark and the markers of a promotion series.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/GeneratedArt.h"
#include "engine/assets/GeneratedArtParts.h"
#include "engine/assets/Painter.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"

namespace engine {

// The path radius leaves out half the stroke and another half pixel, so the band's outer rim stays
// inside the texture. With diameter 100 and thickness 8 the path lies at 45.5 and the band runs
// from 41.5 to 49.5, while the texture ends at 50.
std::shared_ptr<Sprite> GeneratedArt::TimerRing(int diameter, int thickness) {
    const std::string key = "timer ring " + std::to_string(diameter) + " " + std::to_string(thickness);
    // The key holds each number the drawing depends on, so two sizes don't share one. The lambda
    // captures locals by reference and so has to run before this method returns.
    return GeneratedArtParts::CachedSprite(key, [&] {
        auto t = Texture::Create(diameter, diameter, key);
        Painter p(*t);
        const float r = diameter * 0.5f;
        p.StrokeCircle(r, r, r - thickness * 0.5f - 0.5f, static_cast<float>(thickness), 0xFFFFFFFFu);
        return Sprite::Create(t);
    });
}

std::shared_ptr<Sprite> GeneratedArt::SeatGlow(int diameter) {
    const std::string key = "seat glow " + std::to_string(diameter);
    return GeneratedArtParts::CachedSprite(key, [&] {
        auto t = Texture::Create(diameter, diameter, key);
        Painter p(*t);
        // Concentric discs, faint at the rim and warmer towards the avatar's edge.
        const float c = diameter * 0.5f;
        const int steps = 12;
        for (int i = 0; i < steps; ++i) {
            // Radii shrink from c to about 0.71 c. For diameter 120 the step is 1.6, giving discs
            // from 60 down to 42.4; the middle lies under all twelve.
            const float r = c - i * (c * 0.32f / steps);
            const uint32_t alpha = static_cast<uint32_t>(10 + 6 * i);
            // The shift binds tighter than the OR, so the colour fills the upper three bytes and
            // alpha the lowest. Alpha runs from 10 to 76, and the first disc gets 0xFFE7A00A.
            p.FillCircle(c, c, r, 0xFFE7A0u << 8 | (alpha & 0xffu));
        }
        return Sprite::Create(t);
    });
}

std::shared_ptr<Sprite> GeneratedArt::OfflineMark(int size) {
    const std::string key = "offline mark " + std::to_string(size);
    return GeneratedArtParts::CachedSprite(key, [&] {
        auto t = Texture::Create(size, size, key);
        Painter p(*t);
        const float c = size * 0.5f;
        p.FillCircle(c, c, c - 1, 0x2A2F33F0u);
        // The floor of 2 keeps the rim visible on small marks: at size 32 the 6 percent would give
        // only 1.92.
        p.StrokeCircle(c, c, c - 2, std::max(2.0f, size * 0.06f), 0xD9DDE0FFu);
        // A plug pulled out: two prongs and a body, crossed by a red stroke.
        const float u = size / 32.0f;
        // Shapes are laid out on a 32-unit grid around the centre, so they scale with size. At
        // size 64 a unit is 2 pixels and the body is 24 x 18 at (20, 28). The prongs end at its
        // top edge and the cord starts at its bottom.
        p.FillRoundedRect(c - 6 * u, c - 2 * u, 12 * u, 9 * u, 2 * u, 0xD9DDE0FFu);
        p.FillRoundedRect(c - 4.5f * u, c - 8 * u, 2.5f * u, 6 * u, 1 * u, 0xD9DDE0FFu);
        p.FillRoundedRect(c + 2 * u, c - 8 * u, 2.5f * u, 6 * u, 1 * u, 0xD9DDE0FFu);
        p.FillRoundedRect(c - 1.5f * u, c + 7 * u, 3 * u, 5 * u, 1 * u, 0xD9DDE0FFu);
        // The stroke runs from (a, a) to (b, b), with w pushing its corners out to both sides. It
        // comes last so that it lies over the plug.
        const float w = 2.2f * u, a = c - 9 * u, b = c + 9 * u;
        p.FillPolygon({{a - w, a + w}, {a + w, a - w}, {b + w, b - w}, {b - w, b + w}}, 0xE0483CFFu);
        return Sprite::Create(t);
    });
}

std::shared_ptr<Sprite> GeneratedArt::PromoMarker(PromoMark mark, int size) {
    const std::string key = "promo marker " + std::to_string(static_cast<int>(mark)) + " " + std::to_string(size);
    return GeneratedArtParts::CachedSprite(key, [&] {
        auto t = Texture::Create(size, size, key);
        Painter p(*t);
        const float c = size * 0.5f, u = size / 32.0f;
        switch (mark) {
            case PromoMark::Neutral:
                p.FillCircle(c, c, c - 1, 0x0A140E80u);
                p.StrokeCircle(c, c, c - 2.5f * u, 2.5f * u, 0xC8CCC6C0u);
                break;
            case PromoMark::Win:
                p.FillCircle(c, c, c - 1, 0x2E9B5AFFu);
                p.StrokeCircle(c, c, c - 1.5f * u, 2 * u, 0xEEB840FFu);
                // The tick's outline is concave at (14.5, 16.5), so this drawing relies on
                // FillPolygon accepting shapes that are not convex.
                p.FillPolygon({{8 * u, 16 * u},
                               {11 * u, 13 * u},
                               {14.5f * u, 16.5f * u},
                               {21.5f * u, 9 * u},
                               {24.5f * u, 12 * u},
                               {14.5f * u, 22.5f * u}},
                              0xFFFFFFFFu);
                break;
            case PromoMark::Loss: {
                p.FillCircle(c, c, c - 1, 0xB5413AFFu);
                const float w = 2.2f * u, a = c - 6 * u, b = c + 6 * u;
                p.FillPolygon({{a - w, a + w}, {a + w, a - w}, {b + w, b - w}, {b - w, b + w}}, 0xFFFFFFFFu);
                // The same bar mirrored, from bottom left to top right. Both bars are opaque
                // white, so their overlap doesn't show.
                p.FillPolygon({{a - w, b - w}, {a + w, b + w}, {b + w, a + w}, {b - w, a - w}}, 0xFFFFFFFFu);
                break;
            }
        }
        return Sprite::Create(t);
    });
}

}  // namespace engine

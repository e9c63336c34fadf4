// The pictures of the end of a game and of the free room's invite list: the loser's hat, a
// friend's row and the sign on its invite button.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/GeneratedArt.h"
#include "engine/assets/GeneratedArtParts.h"
#include "engine/assets/Painter.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"

namespace engine {

std::shared_ptr<Sprite> GeneratedArt::LoserHat(int size) {
    const std::string key = "loser hat " + std::to_string(size);
    return GeneratedArtParts::CachedSprite(key, [&] {
        auto t = Texture::Create(size, size, key);
        Painter p(*t);
        const float s = static_cast<float>(size);
        // The cone leans a little to the right; its tip carries the pompom.
        const Vec2 tip(s * 0.60f, s * 0.10f);
        const Vec2 left(s * 0.18f, s * 0.80f), right(s * 0.82f, s * 0.80f);
        p.FillPolygon({tip, right, left}, 0x6A2FA8FFu);
        // Gold stripes across the cone: each a band between two heights, clipped to its sides.
        for (const float f : {0.28f, 0.50f, 0.72f}) {
            const float f2 = f + 0.09f;
            auto at = [&](const Vec2& base, float k) {
                return Vec2(tip.x + (base.x - tip.x) * k, tip.y + (base.y - tip.y) * k);
            };
            p.FillPolygon({at(left, f), at(right, f), at(right, f2), at(left, f2)}, 0xEEB840FFu);
        }
        // A shade down the right side of the cone.
        p.FillPolygon({tip, right, Vec2(s * 0.66f, s * 0.80f)}, 0x00000040u);
        // The brim and the pompom.
        p.FillRoundedRect(s * 0.12f, s * 0.76f, s * 0.76f, s * 0.11f, s * 0.05f, 0xF4EFE2FFu);
        p.StrokeRoundedRect(s * 0.12f, s * 0.76f, s * 0.76f, s * 0.11f, s * 0.05f, std::max(1.0f, s * 0.015f),
                            0x3A1C5CFFu);
        p.FillCircle(tip.x, tip.y + s * 0.02f, s * 0.075f, 0xF4EFE2FFu);
        p.StrokeCircle(tip.x, tip.y + s * 0.02f, s * 0.075f, std::max(1.0f, s * 0.015f), 0x3A1C5CFFu);
        return Sprite::Create(t);
    });
}

std::shared_ptr<Sprite> GeneratedArt::InviteRow() {
    const std::string key = "invite row";
    return GeneratedArtParts::CachedSprite(key, [&] {
        const int w = 96, h = 64;
        auto t = Texture::Create(w, h, key);
        Painter p(*t);
        p.FillRoundedRectGradient(1, 1, w - 2, h - 2, 18, 0x1E3A2CF0u, 0x12241BF0u);
        p.StrokeRoundedRect(1.5f, 1.5f, w - 3, h - 3, 17, 2, 0xEEB84099u);
        auto sprite = Sprite::Create(t);
        sprite->borderLeft = sprite->borderRight = sprite->borderTop = sprite->borderBottom = 22;
        return sprite;
    });
}

std::shared_ptr<Sprite> GeneratedArt::InviteIcon(int size) {
    const std::string key = "invite icon " + std::to_string(size);
    return GeneratedArtParts::CachedSprite(key, [&] {
        auto t = Texture::Create(size, size, key);
        Painter p(*t);
        const float s = static_cast<float>(size);
        // A head and shoulders on the left, a plus on the right.
        p.FillCircle(s * 0.38f, s * 0.32f, s * 0.15f, 0xFFFFFFFFu);
        p.FillRoundedRect(s * 0.14f, s * 0.52f, s * 0.48f, s * 0.34f, s * 0.16f, 0xFFFFFFFFu);
        const float bar = s * 0.08f;
        p.FillRoundedRect(s * 0.66f, s * 0.44f - bar / 2, s * 0.28f, bar, bar / 2, 0xFFFFFFFFu);
        p.FillRoundedRect(s * 0.80f - bar / 2, s * 0.30f, bar, s * 0.28f, bar / 2, 0xFFFFFFFFu);
        return Sprite::Create(t);
    });
}

}  // namespace engine

// The table's own pictures: the glow of a table slot, the transfer-place marker and the frames of
// its block-timer ring.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/GeneratedArt.h"
#include "engine/assets/GeneratedArtParts.h"
#include "engine/assets/Painter.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"

namespace engine {

std::shared_ptr<Sprite> GeneratedArt::SlotGlow(int width, int height) {
    const std::string key = "slot glow " + std::to_string(width) + "x" + std::to_string(height);
    return GeneratedArtParts::CachedSprite(key, [&] {
        auto t = Texture::Create(width, height, key);
        Painter p(*t);
        // A soft halo: rounded rectangles from the rim inwards, each a little more opaque.
        const int steps = 10;
        for (int i = 0; i < steps; ++i) {
            // The inset grows from 0 to 14.4 and the corner radius falls from 22 to 14.8. Width
            // and height both have to exceed 28.8 for the innermost rectangle to keep a positive
            // size.
            const float inset = static_cast<float>(i) * 1.6f;
            // Alpha climbs from 18 to 108, which still fits the low byte of the colour.
            const uint32_t alpha = static_cast<uint32_t>(18 + 10 * i);
            p.FillRoundedRect(inset, inset, width - 2 * inset, height - 2 * inset, 22 - inset * 0.5f,
                              0xFFF2C0u << 8 | (alpha & 0xffu));
        }
        return Sprite::Create(t);
    });
}

std::shared_ptr<Sprite> GeneratedArt::PassingPlaceMarker(int width, int height) {
    const std::string key = "passing place " + std::to_string(width) + "x" + std::to_string(height);
    return GeneratedArtParts::CachedSprite(key, [&] {
        auto t = Texture::Create(width, height, key);
        Painter p(*t);
        p.FillRoundedRect(2, 2, width - 4, height - 4, 16, 0x0A140E60u);
        p.StrokeRoundedRect(3, 3, width - 6, height - 6, 15, 4, 0xEEB840E0u);
        // Two arrows passing the attack on.
        const float cx = width * 0.5f, cy = height * 0.5f, r = std::min(width, height) * 0.18f;
        for (const float dy : {-r * 0.9f, r * 0.9f}) {
            // Multiplying the x offsets by dir mirrors one outline: the upper arrow points right
            // and the lower one left.
            const float dir = dy < 0 ? 1.0f : -1.0f;
            p.FillPolygon({{cx - dir * r, cy + dy - r * 0.18f},
                           {cx + dir * r * 0.2f, cy + dy - r * 0.18f},
                           {cx + dir * r * 0.2f, cy + dy - r * 0.5f},
                           {cx + dir * r, cy + dy},
                           {cx + dir * r * 0.2f, cy + dy + r * 0.5f},
                           {cx + dir * r * 0.2f, cy + dy + r * 0.18f},
                           {cx - dir * r, cy + dy + r * 0.18f}},
                          0xEEB840E0u);
        }
        return Sprite::Create(t);
    });
}

std::shared_ptr<SpriteAtlas> GeneratedArt::RingFillAtlas(int diameter, int frames) {
    // At least two frames are needed because the share below divides by frames - 1. Clamping
    // before the key is built gives requests for 0, 1 and 2 frames the same key.
    frames = std::max(2, frames);
    const std::string key = "ring fill " + std::to_string(diameter) + " " + std::to_string(frames);
    return GeneratedArtParts::CachedAtlas(key, [&] {
        // Frames fill rows of at most ten, and the row count is rounded up: 24 frames need 10
        // columns and (24 + 9) / 10 = 3 rows.
        const int cols = std::min(frames, 10), rows = (frames + cols - 1) / cols;
        auto tex = Texture::Create(cols * diameter, rows * diameter, key);
        auto atlas = std::make_shared<SpriteAtlas>(key);
        const float half = diameter * 0.5f, outer = half - 1, inner = half * 0.72f;
        for (int i = 0; i < frames; ++i) {
            // Frame i shows i / (frames - 1) of the ring, clockwise from twelve o'clock.
            const float share = static_cast<float>(i) / static_cast<float>(frames - 1);
            const int col = i % cols, row = i / cols;
            for (int y = 0; y < diameter; ++y)
                for (int x = 0; x < diameter; ++x) {
                    const float dx = x + 0.5f - half, dy = y + 0.5f - half;
                    const float d = std::sqrt(dx * dx + dy * dy);
                    // The distance to the nearer edge of the band, plus a half, gives a one-pixel
                    // soft edge: a pixel centre right on an edge gets 0.5.
                    const float coverage = std::clamp(std::min(outer - d, d - inner) + 0.5f, 0.0f, 1.0f);
                    if (coverage <= 0) continue;
                    // With y growing downwards, these arguments make zero point straight up and
                    // the angle grow clockwise. Right gives a quarter turn; left comes out
                    // negative and is lifted to three quarters.
                    float angle = std::atan2(dx, -dy);
                    if (angle < 0) angle += 2 * Mathf::PI;
                    // With an even diameter no pixel centre lies at angle zero, so frame 0 stays
                    // empty.
                    if (angle > share * 2 * Mathf::PI) continue;
                    const uint32_t a = static_cast<uint32_t>(std::lround(coverage * 255));
                    tex->SetPixel32(col * diameter + x, row * diameter + y, 0xFFFFFF00u | a);
                }
            // Pixels are written from the top row down, but the sprite rectangle counts y from the
            // bottom, hence the flip. With three rows of 100 pixels, row 0 gets y = 200.
            Rect r(static_cast<float>(col * diameter), static_cast<float>(tex->height() - (row + 1) * diameter),
                   static_cast<float>(diameter), static_cast<float>(diameter));
            atlas->Add(Sprite::Create(tex, r, "ring " + std::to_string(i)));
        }
        return atlas;
    });
}

}  // namespace engine

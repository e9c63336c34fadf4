#pragma once
// What the generated-art source files share: one cache of drawn pictures (so that
// GeneratedArt::ClearCache forgets all of them at once) and a few pixel-level shading steps the
// painter lacks: lit discs and rings, soft shadows and halos from a picture's alpha.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Sprite;
class SpriteAtlas;
class Texture;

struct GeneratedArtParts {
    // The picture kept under `key`, drawn by `make` the first time it is asked for.
    static std::shared_ptr<Sprite> CachedSprite(const std::string& key,
                                                const std::function<std::shared_ptr<Sprite>()>& make);
    static std::shared_ptr<SpriteAtlas> CachedAtlas(const std::string& key,
                                                    const std::function<std::shared_ptr<SpriteAtlas>()>& make);
    static void ClearCache();

    // A disc whose colour runs from `light` at the point (lx, ly) to `dark` at the far rim.
    static void FillLitDisc(Texture& t, float cx, float cy, float r, uint32_t light, uint32_t dark, float lx, float ly);
    // A ring between rInner and rOuter, `top` colour at its top running to `bottom` at its bottom.
    static void FillRing(Texture& t, float cx, float cy, float rOuter, float rInner, uint32_t top, uint32_t bottom);
    // The alpha of `t`, blurred by three box passes of `radius` pixels (row-major, width x height).
    static std::vector<float> BlurredAlpha(const Texture& t, int radius);
    // Paints `rgb` (0xRRGGBB..) with the given alpha map (the map's size is the texture's) times
    // `gain`, capped at `maxAlpha`, shifted by (dx, dy).
    static void PaintAlphaMap(Texture& t, const std::vector<float>& alpha, uint32_t rgb, float gain, float maxAlpha,
                              int dx, int dy);
    // Blends `src` over `dst` with its top-left corner at (x, y).
    static void DrawOver(Texture& dst, const Texture& src, int x, int y);
};

}  // namespace engine

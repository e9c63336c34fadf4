/*
 * Draws the world map and the frames of its flash into textures by code, without image files. Map
 * sends each latitude and longitude through one projection lambda, so the outline, the grid and
 * the country dots line up, and it paints them back to front. Flash keeps its frames between
 * calls, while Map paints a new texture each time.
 */
#include "menu/GeoMapArt.h"

#include <cmath>
#include <string>

#include "engine/assets/Painter.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"
#include "foundation/uikit/GeoHelper.h"
#include "menu/records/CountryCentres.h"

namespace zavik {

namespace {

constexpr float kPi = 3.14159265f;
// Colours carry their alpha in the lowest byte, which lets Flash OR a computed alpha into a colour
// ending in 00.
constexpr uint32_t kLand = 0x14222cff;
constexpr uint32_t kLine = 0x3c5566ff;
constexpr uint32_t kDot = 0x9fc3d8b0;

}  // namespace

float GeoMapArt::MapWidth(float R) {
    // The projection is widest at the equator, so the half width there, at longitude 180, is
    // doubled: about 5.44 R.
    return 2 * GeoHelper::KavrayskiyVII(0, 180, R, 0).x;
}

float GeoMapArt::MapHeight(float R) {
    return kPi * R;
}

std::shared_ptr<engine::Sprite> GeoMapArt::Map(float R, int density) {
    const float scale = static_cast<float>(density);
    // The 2 extra pixels leave a small margin: R 100 at density 2 gives 1089 + 2 = 1091 pixels
    // across.
    const int w = static_cast<int>(std::ceil(MapWidth(R) * scale)) + 2;
    const int h = static_cast<int>(std::ceil(MapHeight(R) * scale)) + 2;
    auto texture = engine::Texture::Create(w, h, "world map");
    engine::Painter painter(*texture);
    const auto toPixel = [&](float lat, float lon) {
        const engine::Vec2 p = GeoHelper::KavrayskiyVII(lat, lon, R, 0);
        return engine::Vec2(w * 0.5f + p.x * scale, h * 0.5f - p.y * scale);
    };
    // The world's outline: the meridians at +-180 joined over the poles.
    std::vector<engine::Vec2> outline;
    for (int lat = -90; lat <= 90; ++lat) outline.push_back(toPixel(static_cast<float>(lat), 180));
    for (int lat = 90; lat >= -90; --lat) outline.push_back(toPixel(static_cast<float>(lat), -180));
    painter.FillPolygon(outline, kLand);
    // The graticule, drawn as a chain of small dots along each line.
    const float dot = 0.55f * scale;
    // Steps of 0.5 are exact in binary, so the float loops reach 90 and 180 without drift.
    for (int lon = -180; lon <= 180; lon += 30)
        for (float lat = -90; lat <= 90; lat += 0.5f) {
            const engine::Vec2 p = toPixel(lat, static_cast<float>(lon));
            painter.FillCircle(p.x, p.y, dot, kLine);
        }
    for (int lat = -60; lat <= 60; lat += 30)
        for (float lon = -180; lon <= 180; lon += 0.5f) {
            const engine::Vec2 p = toPixel(static_cast<float>(lat), lon);
            painter.FillCircle(p.x, p.y, dot, kLine);
        }
    for (const CountryCentre& centre : CountryCentres()) {
        const engine::Vec2 p = toPixel(static_cast<float>(centre.Latitude), static_cast<float>(centre.Longitude));
        painter.FillCircle(p.x, p.y, 1.3f * scale, kDot);
    }
    auto sprite = engine::Sprite::Create(texture);
    sprite->name = "world map";
    return sprite;
}

std::vector<std::shared_ptr<engine::Sprite>> GeoMapArt::Flash(int size) {
    static std::vector<std::shared_ptr<engine::Sprite>> cache;
    static int cachedSize = 0;
    // Only the last size is cached; asking for two sizes in turn paints the frames again each
    // time.
    if (!cache.empty() && cachedSize == size) return cache;
    cache.clear();
    cachedSize = size;
    const float s = static_cast<float>(size);
    for (int frame = 0; frame < kFlashFrames; ++frame) {
        // Runs from 0 on the first frame to 1 on the last, which needs at least two frames.
        const float t = static_cast<float>(frame) / (kFlashFrames - 1);
        auto texture = engine::Texture::Create(size, size, "map flash " + std::to_string(frame));
        engine::Painter painter(*texture);
        const auto alpha = static_cast<uint32_t>(255 * (1 - 0.85f * t));
        const uint32_t gold = 0xf2c14e00u | alpha;
        // At size 100 the ring grows from radius 12 to 46 while its stroke thins from 8 to 4, so
        // it stays inside the half size of 50; its alpha falls from 255 to 38.
        painter.StrokeCircle(s / 2, s / 2, s * (0.12f + 0.34f * t), s * (0.08f - 0.04f * t), gold);
        // A bright core that fades faster than the ring.
        painter.FillCircle(s / 2, s / 2, s * 0.09f, 0xfff4d000u | static_cast<uint32_t>(255 * (1 - t)));
        auto sprite = engine::Sprite::Create(texture);
        sprite->name = "map flash " + std::to_string(frame);
        cache.push_back(sprite);
    }
    return cache;
}

}  // namespace zavik

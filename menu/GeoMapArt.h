// The drawn pictures of the lobby's world map: the map itself (a dark panel in the outline of the
// Kavrayskiy VII world, its graticule every 30 degrees and a dim dot on every known country
// centre) and the frames of a point's flash (a ring that widens and fades).
#pragma once

#include <memory>
#include <vector>

namespace engine {
class Sprite;
}  // namespace engine

namespace zavik {

class GeoMapArt {
public:
    static constexpr int kFlashFrames = 6;

    // The map for R canvas units per radian, drawn `density` pixels per unit; its size in canvas
    // units is MapWidth(R) by MapHeight(R).
    static std::shared_ptr<engine::Sprite> Map(float R, int density = 2);
    static float MapWidth(float R);
    static float MapHeight(float R);
    static std::vector<std::shared_ptr<engine::Sprite>> Flash(int size = 64);
};

}  // namespace zavik

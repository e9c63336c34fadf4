// Map projection of the lobby's world map.
#pragma once

#include "engine/core/Math.h"

namespace zavik {

class GeoHelper {
public:
    // The Kavrayskiy VII projection of a point given in degrees onto a map of radius `R`, in
    // single precision. The map is centred on longitude 0: `zeroLon` is accepted and not used.
    static engine::Vec2 KavrayskiyVII(float lat, float lon, float R, float zeroLon);
};

}  // namespace zavik

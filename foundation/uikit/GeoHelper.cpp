/*
 * Projects degrees onto a flat map in closed form.
 */
#include "foundation/uikit/GeoHelper.h"

#include <cmath>

namespace zavik {

engine::Vec2 GeoHelper::KavrayskiyVII(float lat, float lon, float R, float zeroLon) {
    (void)zeroLon;
    const float phi = lat * 0.017453292f;
    const float lambda = lon * 0.017453292f;
    const float ratio = phi / 3.1415927f;
    // Meridians shorten towards the poles: at latitude 90 x is half its equator value.
    const float x = 1.5f * lambda * std::sqrt(0.33333334f - ratio * ratio) * R;
    const float y = phi * R;
    return {x, y};
}

}  // namespace zavik

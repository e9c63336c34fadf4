// One point of the world map's ring: it takes a reported location and is placed there and
// flashed, at once or after a delay (a newer delayed placement replaces a pending one).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace zavik {

class GeoPointAnimation;
class LocateGeoPoint;

class GeoPoint : public engine::Behaviour {
public:
    // Delays below this place the point at once.
    static constexpr float kImmediate = 0.05f;

    engine::Ref<zavik::GeoPointAnimation> GeoPointAnimation;
    engine::Ref<zavik::LocateGeoPoint> LocateGeoPoint;
    float _lat = 0;
    float _lon = 0;

    void Locate(float lat, float lon, float delay);
    void UpdateGeo();

protected:
    void Awake() override;
};

}  // namespace zavik

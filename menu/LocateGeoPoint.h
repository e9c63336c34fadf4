// Places a rect on the world map at a latitude and longitude (degrees) by the Kavrayskiy VII
// projection, the map centred on longitude 0 and scaled by R canvas units per radian.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace zavik {

class LocateGeoPoint : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> Point;
    float R = 100;
    float Latitude = 0;
    float Longitude = 0;

    void Locate();
    void Locate2(float latitude, float longitude);
};

}  // namespace zavik

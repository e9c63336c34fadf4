/*
 * Keeps the last coordinates in the fields, from which Locate can place the rect again.
 */
#include "menu/LocateGeoPoint.h"

#include "engine/core/RectTransform.h"
#include "foundation/uikit/GeoHelper.h"

namespace zavik {

void LocateGeoPoint::Locate() {
    engine::RectTransform* point = Point.Get();
    if (point == nullptr) return;
    // The projected point is used as an offset from the rect's anchors.
    point->SetAnchoredPosition(GeoHelper::KavrayskiyVII(Latitude, Longitude, R, 0));
}

void LocateGeoPoint::Locate2(float latitude, float longitude) {
    Latitude = latitude;
    Longitude = longitude;
    Locate();
}

}  // namespace zavik

/*
 * Stores the coordinates before anything else, so that UpdateGeo, run at once or later by name,
 * finds them in the fields when it places and flashes the point.
 */
#include "menu/GeoPoint.h"

#include "menu/GeoPointAnimation.h"
#include "menu/LocateGeoPoint.h"

namespace zavik {

void GeoPoint::Awake() {
    ENGINE_REGISTER_INVOKE(UpdateGeo);
}

void GeoPoint::Locate(float lat, float lon, float delay) {
    _lat = lat;
    _lon = lon;
    if (delay < kImmediate) {
        UpdateGeo();
        return;
    }
    CancelInvoke("UpdateGeo");
    Invoke("UpdateGeo", delay);
}

void GeoPoint::UpdateGeo() {
    if (zavik::LocateGeoPoint* locate = LocateGeoPoint.Get()) locate->Locate2(_lat, _lon);
    if (zavik::GeoPointAnimation* anim = GeoPointAnimation.Get()) anim->PlayShow();
}

}  // namespace zavik

/*
 * Computes a world position from relative coordinates and offsets, at start and again on every
 * banner event.
 */
#include "foundation/screen/CameraAnchor.h"

#include "engine/core/Transform.h"
#include "foundation/screen/CameraScaler.h"

namespace zavik {

void CameraAnchor::Start() {
    Place();
    _bannerChanged = CameraScaler::FixForBannerChanged().Subscribe([this] { Place(); });
}

void CameraAnchor::Place() {
    float x = 0;
    float y = 0;
    if (UseSafeRect) {
        x = CameraScaler::WidhtInUnitReal() * RelativeX * 0.5f + offsetX;
        // Relative to the middle of the safe area, which moves as the banner inset changes.
        y = CameraScaler::SafeCenterY() + CameraScaler::HeightInUnitRef() * RelativeY * 0.5f + offsetY;
    } else {
        // The factor 0.5 turns the full width into a distance from the centre: RelativeX 1 gives
        // 750 * 0.5 = 375 units before the offset.
        x = CameraScaler::ReferenceWidthInUnit * RelativeX * 0.5f + offsetX;
        y = CameraScaler::HeightInUnitRef() * RelativeY * 0.5f + offsetY;
    }
    transform()->SetPosition(engine::Vec3(x, y, depth));
}

}  // namespace zavik

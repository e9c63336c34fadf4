// Places a world object relative to the fitted screen (or to the safe rectangle): RelativeX = -1
// or 1 reaches the left or right edge, RelativeY = -1 or 1 the bottom or top edge, measured from
// the centre; offsets are in world units. It follows every change of the banner inset.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace zavik {

class CameraAnchor : public engine::Behaviour {
public:
    bool UseSafeRect = false;
    float RelativeX = 0;
    float RelativeY = 0;
    float offsetX = 0;
    float offsetY = 0;
    float depth = 0;

    void Place();

protected:
    void Start() override;
    void OnDestroy() override { _bannerChanged.Disconnect(); }

private:
    engine::Connection _bannerChanged;
};

}  // namespace zavik

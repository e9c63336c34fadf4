// Fits an interface rectangle to the safe rectangle of CameraScaler by its anchors and reports
// the safe size in canvas units. With SubToScaler it follows every change of the banner inset.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

namespace zavik {

class ApplySafeArea : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> Canvas;
    bool SubToScaler = false;

    // Canvas units; computed on first use when the object has not started yet.
    float SafeWidth();
    float SafeHeight();
    float SafeY();
    float Width() const;
    float Height() const;
    static float HeightStretchReal();

    void Apply();

protected:
    void Start() override;
    void OnDestroy() override { _bannerChanged.Disconnect(); }

private:
    float _safeWidth = 0;
    float _safeHeight = 0;
    float _safeY = 0;
    bool _updated = false;
    engine::Connection _bannerChanged;
};

}  // namespace zavik

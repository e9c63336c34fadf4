// Fits the portrait reference screen of 750 x 1334 units to the real screen and its safe area,
// and shrinks the usable area at its top while a top advert banner is shown (the banner inset,
// animated over 0.25 s). The fitting values are class-wide: views in world space read the world
// sizes here, canvas views read ApplySafeArea. A CameraScaler component, when it starts, fits the
// main camera (and an optional second one) and sizes the banner from the screen density.
//
// Units: SafeArea is in screen pixels (y from the bottom); the other sizes are world units, one
// per reference pixel.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

namespace zavik {

class CameraScaler : public engine::Behaviour {
public:
    static constexpr float ReferenceWidthInUnit = 750.0f;
    static constexpr float ReferenceHeightInUnit = 1334.0f;
    static constexpr float ReferenceAspect = ReferenceWidthInUnit / ReferenceHeightInUnit;
    static constexpr float kBannerAnimationSeconds = 0.25f;

    // Raised whenever the banner inset is set and on every step of its animation.
    static engine::Event<>& FixForBannerChanged();

    static engine::Rect SafeArea();
    static bool FixForBanner() { return _fixForBanner; }
    static void SetFixForBanner(bool value);
    static bool IsTopBannerAllowed();

    static float WidhtInUnitRef() { return ReferenceWidthInUnit; }
    static float HeightInUnitRef();
    static float WidhtInUnitReal();
    static float HeightInUnitReal();
    static float SafeCenterY();
    static float ScaleParam();
    // The screen density in dots per inch / 160, rounded half to even, times 50.
    static float CalculateBannerHeight();

    static float BannerHeight() { return _bannerHeight; }
    static float BannerHeightAnimation() { return _bannerHeightAnimation; }

    // Back to the values of a fresh start (tests).
    static void ResetForTests();

    engine::Ref<engine::Camera> SecondCamera;

protected:
    void Start() override;

private:
    // The main camera's aspect (full screen width / height).
    static float MainAspect();
    static bool WiderThanReference() { return MainAspect() > ReferenceAspect; }

    static inline bool _fixForBanner = false;
    static inline float _bannerHeight = 150.0f;
    static inline float _bannerHeightAnimation = 0.0f;
};

}  // namespace zavik

/*
 * Derives pixel and world sizes from the screen, the device's safe area and the shared banner
 * inset. SafeArea is the root of the calculation: the world sizes are computed from its aspect on
 * each call, so nothing has to be refreshed when the inset moves. Setting the banner flag starts a
 * tween that writes the inset and raises the event, on which listeners read the sizes again. Start
 * fits the cameras and replaces the default banner height.
 */
#include "foundation/screen/CameraScaler.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"

namespace zavik {

namespace {
// One shared tween, so a new inset animation can stop the one before it.
engine::Tween& InsetTween() {
    static engine::Tween tween;
    return tween;
}
}  // namespace

engine::Event<>& CameraScaler::FixForBannerChanged() {
    static engine::Event<> event;
    return event;
}

// Falls back to the screen's aspect without a main camera, and to the reference aspect when the
// height is 0, which does not count as wider.
float CameraScaler::MainAspect() {
    if (engine::Camera* camera = engine::Camera::main()) return camera->aspect();
    const int h = engine::Screen::height();
    return h > 0 ? static_cast<float>(engine::Screen::width()) / static_cast<float>(h) : ReferenceAspect;
}

engine::Rect CameraScaler::SafeArea() {
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    // On a screen wider than the reference both the device's safe area and the banner are ignored.
    if (WiderThanReference()) return engine::Rect(0, 0, width, height);
    const engine::Rect safe = engine::Screen::safeArea();
    // With the flag off the inset has no effect, whatever value the animation still holds.
    if (!_fixForBanner) return engine::Rect(0, safe.y, width, safe.height);
    // y counts from the bottom, so cutting the height alone lowers the top edge. For width 750 and
    // a full banner of 150, a safe height of 1500 leaves 1350 (aspect 0.556, under 0.562); a safe
    // height of 1450 would leave 1300 (0.577) and stays uncut. The test uses the full banner
    // height, so its outcome does not flip during the animation.
    float usable = safe.height - _bannerHeightAnimation;
    // A full inset would make the area wider than the reference: keep the safe height.
    if (ReferenceAspect < width / (safe.height - _bannerHeight)) usable = safe.height;
    return engine::Rect(0, safe.y, width, usable);
}

void CameraScaler::SetFixForBanner(bool value) {
    const bool old = _fixForBanner;
    _fixForBanner = value;
    // Raised even for an unchanged value, and after the flag is stored, so listeners already read
    // the new state.
    FixForBannerChanged().Invoke();
    if (old == value) return;
    // The old tween must stop first, or two would write the same inset. The new one starts from
    // the current value, so a reversal at 60 runs from 60 to 0.
    InsetTween().Kill();
    const float target = value ? _bannerHeight : 0.0f;
    InsetTween() = engine::Tweens::Float(_bannerHeightAnimation, target, kBannerAnimationSeconds, [](float v) {
        _bannerHeightAnimation = v;
        FixForBannerChanged().Invoke();
    });
    InsetTween().OnComplete([] { FixForBannerChanged().Invoke(); });
}

bool CameraScaler::IsTopBannerAllowed() {
    if (WiderThanReference()) return false;
    const float width = static_cast<float>(engine::Screen::width());
    const engine::Rect safe = engine::Screen::safeArea();
    // Matches the test in SafeArea: a banner is allowed just when its full inset would be applied.
    const float aspect = width / (safe.height - _bannerHeight);
    const bool allowed = aspect <= ReferenceAspect;
    engine::Log::Info("CameraScaler. IsTopBannerAllowed: width " + std::to_string(width) + ", safe height " +
                      std::to_string(safe.height) + ", banner " + std::to_string(_bannerHeight) + ", aspect " +
                      std::to_string(aspect) + " -> " + (allowed ? "true" : "false"));
    return allowed;
}

// World height of the safe area. In the narrow case its width spans 750 units, so 750 x 1500
// pixels (aspect 0.5) give 750 / 0.5 = 1500.
float CameraScaler::HeightInUnitRef() {
    const engine::Rect safe = SafeArea();
    const float a = safe.width / safe.height;
    return a > ReferenceAspect ? ReferenceHeightInUnit : ReferenceWidthInUnit / a;
}

float CameraScaler::WidhtInUnitReal() {
    const engine::Rect safe = SafeArea();
    const float a = safe.width / safe.height;
    return a > ReferenceAspect ? a * ReferenceHeightInUnit : ReferenceWidthInUnit;
}

float CameraScaler::HeightInUnitReal() {
    const engine::Rect safe = SafeArea();
    const float a = safe.width / safe.height;
    // Uses the full screen's aspect instead of the safe area's, so the parts above and below the
    // safe area count too.
    return a > ReferenceAspect ? ReferenceHeightInUnit : ReferenceWidthInUnit / MainAspect();
}

float CameraScaler::SafeCenterY() {
    const engine::Rect safe = SafeArea();
    const float h = HeightInUnitRef();
    // s is the margin below the safe area in world units, and the bracket is the margin above it.
    // With a real height of 1624, h 1500 and s 60, the upper margin is 64 and the centre lies at
    // (60 - 64) * 0.5 = -2.
    const float s = h * (safe.y / safe.height);
    return (s - (HeightInUnitReal() - h - s)) * 0.5f;
}

float CameraScaler::ScaleParam() {
    engine::Camera* camera = engine::Camera::main();
    // 667 is half the reference height, so the result is 1 at that camera size and also without a
    // camera.
    return (camera ? camera->orthographicSize : ReferenceHeightInUnit * 0.5f) / 667.0f;
}

float CameraScaler::CalculateBannerHeight() {
    const float dpi = engine::Screen::dpi();
    // For example, 420 dpi gives 2.625, rounded to 3, so 150; 400 dpi gives 2.5, rounded to 2, so
    // 100.
    engine::Log::Info("CameraScaler. Screen height " + std::to_string(engine::Screen::height()) + ", density " +
                      std::to_string(dpi));
    // Halves go to the even neighbour (the default rounding mode).
    return std::nearbyint(dpi / 160.0f) * 50.0f;
}

void CameraScaler::Start() {
    float halfHeight = 0;
    // The orthographic size is half the visible height. A wider screen keeps the height of 1334; a
    // narrower one keeps the width of 750, so aspect 0.5 gives 750.
    if (WiderThanReference())
        halfHeight = ReferenceHeightInUnit * 0.5f;
    else
        halfHeight = ReferenceWidthInUnit / MainAspect() * 0.5f;
    if (engine::Camera* camera = engine::Camera::main()) camera->orthographicSize = halfHeight;
    if (engine::Camera* second = SecondCamera.Get()) second->orthographicSize = halfHeight;
    _bannerHeight = CalculateBannerHeight();
}

void CameraScaler::ResetForTests() {
    // Stopped before the values are reset, so that a running animation cannot overwrite them.
    InsetTween().Kill();
    InsetTween() = engine::Tween();
    _fixForBanner = false;
    _bannerHeight = 150.0f;
    _bannerHeightAnimation = 0.0f;
}

}  // namespace zavik

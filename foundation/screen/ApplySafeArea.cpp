/*
 * Turns the pixel safe area into anchors and canvas-unit sizes. Apply does both in one pass and
 * sets a flag; the size getters run it themselves if that flag is still unset. A banner event
 * repeats the pass for subscribed objects, which keeps anchors and cached sizes in step.
 */
#include "foundation/screen/ApplySafeArea.h"

#include "engine/core/RectTransform.h"
#include "engine/device/Screen.h"
#include "foundation/screen/CameraScaler.h"

namespace zavik {

void ApplySafeArea::Start() {
    Apply();
    if (SubToScaler) _bannerChanged = CameraScaler::FixForBannerChanged().Subscribe([this] { Apply(); });
}

void ApplySafeArea::Apply() {
    const engine::Rect r = CameraScaler::SafeArea();
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // Avoids dividing by zero; on a first pass the flag stays unset, so the next getter tries
    // again.
    if (w <= 0 || h <= 0) return;
    if (auto* own = dynamic_cast<engine::RectTransform*>(transform())) {
        // Anchors are fractions of the screen: a safe area with y 75 and height 1350 on a 1500
        // pixel screen gives 0.05 to 0.95.
        own->SetAnchorMin(engine::Vec2(r.x / w, r.y / h));
        own->SetAnchorMax(engine::Vec2((r.x + r.width) / w, (r.y + r.height) / h));
    }
    // The same fractions scale the canvas: at canvas height 2000 that example gives a safe height
    // of 1800 and a safe y of 100.
    _safeHeight = Height() * r.height / h;
    _safeWidth = Width() * r.width / w;
    _safeY = Height() * r.y / h;
    _updated = true;
}

float ApplySafeArea::SafeWidth() {
    if (!_updated) Apply();
    return _safeWidth;
}

float ApplySafeArea::SafeHeight() {
    if (!_updated) Apply();
    return _safeHeight;
}

float ApplySafeArea::SafeY() {
    if (!_updated) Apply();
    return _safeY;
}

float ApplySafeArea::Width() const {
    engine::RectTransform* canvas = Canvas.Get();
    // Without a canvas the size is 0, and the safe sizes derived from it are 0 too.
    return canvas ? canvas->Size().x : 0.0f;
}

float ApplySafeArea::Height() const {
    engine::RectTransform* canvas = Canvas.Get();
    return canvas ? canvas->Size().y : 0.0f;
}

float ApplySafeArea::HeightStretchReal() {
    return static_cast<float>(engine::Screen::height()) / CameraScaler::ReferenceHeightInUnit;
}

}  // namespace zavik

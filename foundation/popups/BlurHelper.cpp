/*
 * Keeps one of two backdrops in step with values driven from outside, with _blurEnabled choosing
 * between blur and blackout. Start finds the blur image, subscribes to quality changes and applies
 * the mode once; from then on Update compares each driven value with the last one seen and acts on
 * differences. EnableBlur and DisableBlur switch the backdrop of the current mode directly.
 */
#include "foundation/popups/BlurHelper.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "foundation/services/GameQuality.h"
#include "foundation/services/Managers.h"
#include "foundation/uikit/UiKit.h"

namespace zavik {

engine::BlurConfig* BlurHelper::Config() const {
    // A config set on the helper takes precedence over the source's own; callers must handle null
    // when neither exists.
    if (BlurConfig) return BlurConfig.get();
    if (engine::TranslucentImageSource* source = BlurSource.Get()) return source->BlurConfig.get();
    return nullptr;
}

void BlurHelper::Start() {
    if (engine::GameObject* blur = BlurGO.Get())
        _blurImage = engine::Ref<engine::TranslucentImage>(blur->GetComponent<engine::TranslucentImage>());
    _qualityChanged = GameQuality::QualityChanged().Subscribe([this](int level) { QualityChanged(level); });
    GameQuality* quality = Managers::Quality();
    // Applies the mode at once instead of waiting for the first quality event.
    QualityChanged(quality ? quality->GetQuality() : 0);
}

void BlurHelper::OnDestroy() {
    if (uikit::ShouldCleanUp()) _qualityChanged.Disconnect();
}

void BlurHelper::QualityChanged(int) {
    engine::GameObject* blur = BlurGO.Get();
    engine::Image* blackout = BlackoutImage.Get();
    if (_blurEnabled) {
        if (engine::TranslucentImageSource* source = BlurSource.Get()) source->SetEnabled(true);
        // The blur takes over the blackout's shown state, so this has to be read before the next
        // line switches the blackout off. The other branch does the same in reverse.
        if (blur && blackout) blur->SetActive(blackout->gameObject()->activeSelf());
        if (blackout) blackout->gameObject()->SetActive(false);
    } else {
        if (blackout && blur) blackout->gameObject()->SetActive(blur->activeSelf());
        if (blur) blur->SetActive(false);
        if (engine::TranslucentImageSource* source = BlurSource.Get()) source->SetEnabled(false);
    }
}

void BlurHelper::Update() {
    if (_blurEnabled) {
        // The remembered values start at -100, so the first Update applies even a driven value of
        // 0.
        if (IterationValue != _lastIterationValue) {
            _lastIterationValue = IterationValue;
            if (engine::GameObject* blur = BlurGO.Get()) blur->SetActive(IterationValue > 0);
            // The strength is rounded to a whole number: with IterationMax at 4.05, a value of 0.5
            // gives 2.025 and so 2, and 1 gives 4.
            if (engine::BlurConfig* config = Config())
                config->Strength = static_cast<int>(std::nearbyint(IterationValue * IterationMax));
        }
        if (SizeValue != _lastSizeValue) _lastSizeValue = SizeValue;
        if (BlackoutValue != _lastBlackoutValue) {
            _lastBlackoutValue = BlackoutValue;
            // The doubling makes the blur image opaque halfway: with a multiplier of 1, a value of
            // 0.25 gives alpha 0.5 and 0.5 gives 1.
            const float alpha = BlackoutValue * 2 * BlurAlphaMultiplier;
            if (engine::TranslucentImage* image = _blurImage.Get()) image->SetAlpha(alpha);
            _lastBlurAlphaValue = alpha;
        }
        return;
    }
    // Without blur, the value is the blackout's alpha directly, and at 0 the object is switched
    // off altogether.
    if (BlackoutValue != _lastBlackoutValue) {
        _lastBlackoutValue = BlackoutValue;
        if (engine::Image* blackout = BlackoutImage.Get()) {
            blackout->gameObject()->SetActive(BlackoutValue > 0);
            blackout->SetAlpha(BlackoutValue);
        }
    }
}

// The result holds until Update sees the driven value of the current mode change and sets the
// active state again.
void BlurHelper::EnableBlur() {
    if (_blurEnabled) {
        if (engine::GameObject* blur = BlurGO.Get()) blur->SetActive(true);
    } else if (engine::Image* blackout = BlackoutImage.Get()) {
        blackout->gameObject()->SetActive(true);
    }
}

void BlurHelper::DisableBlur() {
    if (_blurEnabled) {
        if (engine::GameObject* blur = BlurGO.Get()) blur->SetActive(false);
    } else if (engine::Image* blackout = BlackoutImage.Get()) {
        blackout->gameObject()->SetActive(false);
    }
}

void BlurHelper::SetDefaultBlurConfig() {
    // Writes into the config object itself, so whoever shares that object gets these values too.
    if (engine::BlurConfig* config = Config()) {
        config->Radius = 3;
        config->Iteration = 4;
    }
}

}  // namespace zavik

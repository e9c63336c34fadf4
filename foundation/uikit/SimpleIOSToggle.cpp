/*
 * Holds an on/off state and shows it either at once or through a short tween. UpdateToggle and
 * Play both kill the running sequence before they touch the knob and the images, so a single
 * animation at a time drives them.
 */
#include "foundation/uikit/SimpleIOSToggle.h"

#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "foundation/uikit/UiKit.h"

namespace zavik {

void SimpleIOSToggle::SetIsOn(bool value) {
    _isOn = value;
    UpdateToggle();
}

void SimpleIOSToggle::Switch() {
    // The state flips before the animation, so IsOn gives the new value while the knob still
    // slides.
    _isOn = !_isOn;
    if (_isOn)
        PlayOn();
    else
        PlayOff();
}

void SimpleIOSToggle::UpdateToggle() {
    uikit::KillSequence(_sequence);
    if (auto* knob = Toggle.Get()) knob->SetAnchoredPosition({_isOn ? OnX : OffX, knob->anchoredPosition().y});
    if (auto* on = BackOn.Get()) on->SetAlpha(_isOn ? 1.f : 0.f);
    if (auto* off = BackOff.Get()) off->SetAlpha(_isOn ? 0.f : 1.f);
}

// Animates the look alone; _isOn stays as it was.
void SimpleIOSToggle::PlayOn() {
    Play(true);
}

void SimpleIOSToggle::PlayOff() {
    Play(false);
}

void SimpleIOSToggle::Play(bool on) {
    uikit::KillSequence(_sequence);
    _sequence = engine::Tweens::Sequence();
    _sequence.SetTarget(this);
    // All three tweens are inserted at time 0 and so run together.
    if (auto* knob = Toggle.Get()) _sequence.Insert(0, engine::Tweens::AnchorPosX(knob, on ? OnX : OffX, _duration));
    if (auto* image = BackOn.Get()) _sequence.Insert(0, engine::Tweens::Fade(image, on ? 1.f : 0.f, _duration));
    if (auto* image = BackOff.Get()) _sequence.Insert(0, engine::Tweens::Fade(image, on ? 0.f : 1.f, _duration));
}

void SimpleIOSToggle::OnDestroy() {
    if (uikit::ShouldCleanUp()) uikit::KillSequence(_sequence);
}

}  // namespace zavik

/*
 * Drives the look of a toggle from its value. The base class subscribes to the toggle, snaps once
 * at the start, and on each later change builds a new sequence that the subclass fills through
 * Animate. Snap and Animate must aim at the same end values, or the look would depend on whether
 * it was reached by a jump or by a tween. Parts that are not assigned are skipped.
 */
#include "foundation/uikit/ToggleAnimations.h"

#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/uikit/UiKit.h"

namespace zavik {

namespace {
engine::Color OffTextColor() {
    const float g = SimpleToggleAnimation::kOffGrey;
    return engine::Color(g, g, g, 1);
}
}  // namespace

void ToggleAnimationBase::Start() {
    if (engine::Toggle* toggle = Toggle.Get())
        _valueChanged = toggle->onValueChanged.Subscribe([this](bool) { OnValueChanged(); });
    Prepare();
}

void ToggleAnimationBase::Prepare() {
    // A running tween is stopped first, since it would go on overwriting the snapped values.
    KillRunning();
    if (engine::Toggle* toggle = Toggle.Get()) Snap(toggle->isOn());
}

void ToggleAnimationBase::OnValueChanged() {
    engine::Toggle* toggle = Toggle.Get();
    // A missing toggle counts as off.
    if (toggle && toggle->isOn())
        PlayOn();
    else
        PlayOff();
}

void ToggleAnimationBase::PlayOn() {
    // The base keeps one sequence at a time, so a quick second change starts from wherever the
    // first animation had got to.
    KillRunning();
    _sequence = engine::Tweens::Sequence();
    _sequence.SetTarget(this);
    Animate(_sequence, true);
}

void ToggleAnimationBase::PlayOff() {
    KillRunning();
    _sequence = engine::Tweens::Sequence();
    _sequence.SetTarget(this);
    Animate(_sequence, false);
}

void ToggleAnimationBase::KillRunning() {
    uikit::KillSequence(_sequence);
}

void ToggleAnimationBase::OnDestroy() {
    if (uikit::ShouldCleanUp()) KillRunning();
}

void IOSToggleAnimation::Snap(bool on) {
    // Only x follows the state; the knob keeps its current y.
    if (auto* knob = ToggleRect.Get()) knob->SetAnchoredPosition({on ? OnX : OffX, knob->anchoredPosition().y});
    if (auto* image = BackOn.Get()) image->SetAlpha(on ? 1.f : 0.f);
    if (auto* image = BackOff.Get()) image->SetAlpha(on ? 0.f : 1.f);
}

void IOSToggleAnimation::Animate(engine::Sequence& sequence, bool on) {
    // All three tweens are inserted at 0, so the knob slides while the backgrounds cross-fade.
    if (auto* knob = ToggleRect.Get()) sequence.Insert(0, engine::Tweens::AnchorPosX(knob, on ? OnX : OffX, _duration));
    if (auto* image = BackOn.Get()) sequence.Insert(0, engine::Tweens::Fade(image, on ? 1.f : 0.f, _duration));
    if (auto* image = BackOff.Get()) sequence.Insert(0, engine::Tweens::Fade(image, on ? 0.f : 1.f, _duration));
}

void SimpleToggleAnimation::Snap(bool on) {
    if (auto* image = Foreground.Get()) image->SetAlpha(on ? 1.f : 0.f);
    if (auto* label = Text.Get()) label->SetColor(on ? engine::Color::white() : OffTextColor());
}

void SimpleToggleAnimation::Animate(engine::Sequence& sequence, bool on) {
    if (auto* image = Foreground.Get()) sequence.Insert(0, engine::Tweens::Fade(image, on ? 1.f : 0.f, _duration));
    if (auto* label = Text.Get())
        sequence.Insert(0, engine::Tweens::ToColor(label, on ? engine::Color::white() : OffTextColor(), _duration));
}

void GroupToggleAnimation::Snap(bool on) {
    if (auto* group = Foreground.Get()) group->SetAlpha(on ? 1.f : 0.f);
}

void GroupToggleAnimation::Animate(engine::Sequence& sequence, bool on) {
    if (auto* group = Foreground.Get()) sequence.Insert(0, engine::Tweens::Fade(group, on ? 1.f : 0.f, _duration));
}

}  // namespace zavik

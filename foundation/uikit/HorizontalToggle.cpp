/*
 * Drives a two-state pill through one shared sequence. A press stretches the knob, and the release
 * picks the target state from _isOn, slides there through ToState and flips the flag for the next
 * release. Each step kills the sequence before it, so two steps never animate the knob at once.
 * Setup builds a separate slide that stays paused.
 */
#include "foundation/uikit/HorizontalToggle.h"

#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "foundation/uikit/UiKit.h"

namespace zavik {

namespace {
// Sets both flags together, so a group that is off neither reacts nor catches pointer hits meant
// for the group sharing its place. A missing group is ignored.
void SetInteractive(engine::CanvasGroup* group, bool on) {
    if (!group) return;
    group->interactable = on;
    group->blocksRaycasts = on;
}
}  // namespace

void HorizontalToggle::OnPointerDown(engine::PointerEventData&) {
    SequenceToPressed();
}

void HorizontalToggle::OnPointerUp(engine::PointerEventData&) {
    // The flag names the next target, not the current state. It begins true, so the first release
    // goes to state 2 and leaves it false, and the second goes to state 1.
    if (_isOn)
        SequenceToState2();
    else
        SequenceToState1();
    _isOn = !_isOn;
}

void HorizontalToggle::SequenceToPressed() {
    uikit::KillSequence(_sequence);
    _sequence = engine::Tweens::Sequence();
    _sequence.SetTarget(this);
    if (auto* knob = Toggle.Get()) {
        // Both tweens are inserted at time 0, so the knob moves to the centre and widens together.
        _sequence.Insert(0, engine::Tweens::AnchorPos(knob, {0, 0}, _duration).SetEase(engine::Ease::InOutCubic));
        _sequence.Insert(
            0, engine::Tweens::SizeDelta(knob, {kPressedWidth, kHeight}, _duration).SetEase(engine::Ease::InOutCubic));
    }
}

void HorizontalToggle::SequenceToState1() {
    ToState(false);
}

void HorizontalToggle::SequenceToState2() {
    ToState(true);
}

void HorizontalToggle::ToState(bool second) {
    uikit::KillSequence(_sequence);
    // Neither group takes input during the slide; the callback at its end enables one. A press
    // that cuts the slide also drops that callback, leaving both groups off until a following
    // slide finishes.
    SetInteractive(ToggleGroup1.Get(), false);
    SetInteractive(ToggleGroup2.Get(), false);
    const auto ease = engine::Ease::InOutCubic;
    _sequence = engine::Tweens::Sequence();
    _sequence.SetTarget(this);
    if (auto* knob = Toggle.Get()) {
        // For state 2 the knob ends at x 44 and narrows from 172 to 88; for state 1 it ends at
        // -44.
        _sequence.Insert(0, engine::Tweens::AnchorPos(knob, {second ? kStateX : -kStateX, 0}, _duration).SetEase(ease));
        _sequence.Insert(0, engine::Tweens::SizeDelta(knob, {kStateWidth, kHeight}, _duration).SetEase(ease));
    }
    if (auto* image = ToggleImage1.Get())
        _sequence.Insert(0, engine::Tweens::Fade(image, second ? 0.f : 1.f, _duration).SetEase(ease));
    if (auto* image = ToggleImage2.Get())
        _sequence.Insert(0, engine::Tweens::Fade(image, second ? 1.f : 0.f, _duration).SetEase(ease));
    if (auto* group = ToggleGroup1.Get())
        _sequence.Insert(0, engine::Tweens::Fade(group, second ? 0.f : 1.f, _duration).SetEase(ease));
    if (auto* group = ToggleGroup2.Get())
        _sequence.Insert(0, engine::Tweens::Fade(group, second ? 1.f : 0.f, _duration).SetEase(ease));
    // The callback captures references to the groups instead of this, so it does not depend on the
    // widget and looks each group up only when it runs.
    engine::Ref<engine::CanvasGroup> group1 = ToggleGroup1, group2 = ToggleGroup2;
    _sequence.InsertCallback(_duration, [group1, group2, second] {
        SetInteractive(group1.Get(), !second);
        SetInteractive(group2.Get(), second);
    });
}

// Puts the knob and images in the state-1 look at once, while the groups' alpha and interactivity
// wait for the sequence to play. A later press or release kills this sequence like any other.
void HorizontalToggle::Setup() {
    uikit::KillSequence(_sequence);
    if (auto* knob = Toggle.Get()) knob->SetAnchoredPosition({-Shift, knob->anchoredPosition().y});
    if (auto* image = ToggleImage1.Get()) image->SetAlpha(1);
    if (auto* image = ToggleImage2.Get()) image->SetAlpha(0);
    engine::Ref<HorizontalToggle> self(this);
    engine::Ref<engine::CanvasGroup> group1 = ToggleGroup1, group2 = ToggleGroup2;
    _sequence = engine::Tweens::Sequence();
    _sequence.SetTarget(this);
    // Keeps the sequence after it completes, so it can be played again.
    _sequence.SetAutoKill(false);
    // The two callbacks set the flag and the groups at the start and end of the slide, so _isOn
    // changes only if the sequence is actually played.
    _sequence.InsertCallback(0, [self, group1, group2] {
        if (self) self->_isOn = false;
        SetInteractive(group1.Get(), true);
        SetInteractive(group2.Get(), false);
    });
    if (auto* knob = Toggle.Get()) _sequence.Insert(0, engine::Tweens::AnchorPosX(knob, Shift, _duration));
    if (auto* image = ToggleImage1.Get()) _sequence.Insert(0, engine::Tweens::Fade(image, 0.f, _duration));
    if (auto* image = ToggleImage2.Get()) _sequence.Insert(0, engine::Tweens::Fade(image, 1.f, _duration));
    if (auto* group = ToggleGroup1.Get()) _sequence.Insert(0, engine::Tweens::Fade(group, 0.f, _duration));
    if (auto* group = ToggleGroup2.Get()) _sequence.Insert(0, engine::Tweens::Fade(group, 1.f, _duration));
    _sequence.InsertCallback(_duration, [self, group1, group2] {
        if (self) self->_isOn = true;
        SetInteractive(group1.Get(), false);
        SetInteractive(group2.Get(), true);
    });
    _sequence.Pause();
}

void HorizontalToggle::OnDestroy() {
    if (uikit::ShouldCleanUp()) uikit::KillSequence(_sequence);
}

}  // namespace zavik

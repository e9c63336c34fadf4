/*
 * Drives a seat's look through two separate channels: a numbered animator state, and tween
 * sequences for the glow and the opening fade. The state setters all end in SetAnimatorState,
 * which plays the state whose name it builds from the number, so the names given in
 * AddPresetStates must keep the form "State N". The glow methods share _glowSequence and kill it
 * before they touch the glow image or the circle, so an older tween can't overwrite the newer
 * values. Refs to the seat's parts are tested before use.
 */
#include "table/PlayerViewAnimations.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Animator.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "foundation/services/Managers.h"

namespace zavik {

void PlayerViewAnimations::SetAnimatorState(int state) {
    // Recorded even when the seat has no animator, so State() and the check in SetNormalState
    // still work.
    _state = state;
    if (engine::Animator* animator = Animator.Get()) animator->Play("State " + std::to_string(state));
}

void PlayerViewAnimations::SetCircleScale(float scale) {
    if (engine::RectTransform* circle = Circle.Get()) circle->SetLocalScale(engine::Vec3(scale, scale, 1));
}

// Resets the number without playing a look; SetSearchingState is the call that plays "State 0".
void PlayerViewAnimations::InitState() {
    _state = 0;
    engine::CanvasGroup* groups[] = {ConfirmationGroup.Get(), AttackGroup.Get(), DefendGroup.Get()};
    // All three groups are needed. With one missing, the method leaves before it kills the earlier
    // fade or changes an alpha.
    if (!groups[0] || !groups[1] || !groups[2]) return;
    _startFadeSequence.Kill();
    _startFadeSequence = engine::Tweens::Sequence();
    for (engine::CanvasGroup* group : groups) {
        // Hidden at once, since the fade starts only at 1.6 s. The three fades share that start,
        // so the groups appear together and are full at about 1.77 s.
        group->SetAlpha(0);
        _startFadeSequence.Insert(kGroupFadeStart,
                                  engine::Tweens::Fade(group, 1.0f, kGroupFadeDuration).SetEase(engine::Ease::Linear));
    }
    _startFadeSequence.SetTimeScale(1);
    _startFadeSequence.SetAutoKill(true);
    _startFadeSequence.Play();
}

void PlayerViewAnimations::SetSearchingState() {
    HideGlow();
    SetAnimatorState(0);
}

void PlayerViewAnimations::PlaySetPlayer() {
    HideGlow();
    SetAnimatorState(1);
}

void PlayerViewAnimations::SetConfirmationState() {
    SetAnimatorState(2);
}

void PlayerViewAnimations::SetReadyState() {
    SetAnimatorState(3);
}

void PlayerViewAnimations::SetNormalState() {
    // Only logs: coming from -1, 1 or 2 is reported, but state 4 is set either way.
    if (_state != 0 && _state != 3 && _state != 4)
        engine::Log::Info("PlayerView Animations !!!! SetNormalState from " + std::to_string(_state));
    SetAnimatorState(4);
}

void PlayerViewAnimations::ShowGlow() {
    _glowSequence.Kill();
    engine::Image* glow = Glow.Get();
    // HideGlowImmediately switches this object off, so it must be active again before the fade can
    // be seen.
    if (glow) glow->gameObject()->SetActive(true);
    _glowSequence = engine::Tweens::Sequence();
    // Both tweens are inserted at 0 and run side by side: the ring reaches its size after 0.5 s,
    // the glow its full alpha after 1 s. A base scale of 1 grows to 1.09.
    if (glow) _glowSequence.Insert(0, engine::Tweens::Fade(glow, 1.0f, 1.0f));
    if (engine::RectTransform* circle = Circle.Get())
        _glowSequence.Insert(0, engine::Tweens::Scale(circle, CircleBaseScale * kGlowScale, 0.5f));
    _glowSequence.SetAutoKill(true);
    _glowSequence.Play();
}

// Fades the glow to alpha 0 but leaves its object active, unlike HideGlowImmediately, which
// deactivates it and leaves the alpha alone.
void PlayerViewAnimations::HideGlow() {
    _glowSequence.Kill();
    _glowSequence = engine::Tweens::Sequence();
    if (engine::Image* glow = Glow.Get()) _glowSequence.Insert(0, engine::Tweens::Fade(glow, 0.0f, 0.5f));
    if (engine::RectTransform* circle = Circle.Get())
        _glowSequence.Insert(0, engine::Tweens::Scale(circle, CircleBaseScale, 0.5f));
    _glowSequence.SetAutoKill(true);
    _glowSequence.Play();
}

void PlayerViewAnimations::ShowGlowImmediately() {
    _glowSequence.Kill();
    if (engine::Image* glow = Glow.Get()) {
        glow->gameObject()->SetActive(true);
        // HideGlow may have left the alpha at 0, so activating the object would not be enough to
        // show it.
        glow->SetColor(engine::Color(1, 1, 1, 1));
    }
    SetCircleScale(CircleBaseScale * kGlowScale);
}

void PlayerViewAnimations::HideGlowImmediately() {
    _glowSequence.Kill();
    if (engine::Image* glow = Glow.Get()) glow->gameObject()->SetActive(false);
    SetCircleScale(CircleBaseScale);
}

void PlayerViewAnimations::KillGlowAnimation() {
    _glowSequence.Kill();
}

// The opening fade is not among these sequences. OnDisable therefore doesn't kill it; OnDestroy
// does so separately.
void PlayerViewAnimations::KillPlayerAnimations() {
    _stateSequence.Kill();
    _markSequence.Kill();
    _glowSequence.Kill();
}

void PlayerViewAnimations::OnDisable() {
    // At shutdown the seat's parts may already be gone.
    if (Managers::IsQuitting()) return;
    // Puts the glow and the circle back to rest, so a seat disabled in the middle of a glow
    // doesn't come back with a half-grown ring.
    HideGlowImmediately();
    KillPlayerAnimations();
}

// Needs no shutdown check, because it touches only the sequences this component owns and none of
// the seat's parts.
void PlayerViewAnimations::OnDestroy() {
    KillPlayerAnimations();
    _startFadeSequence.Kill();
}

const engine::AnimationCurve& PlayerViewAnimations::DefaultCurve() {
    // Filled once and never replaced, so the returned reference stays valid as long as this
    // component lives. The Bezier curves below follow the same pattern.
    if (!_defaultCurve) _defaultCurve.emplace(engine::AnimationCurve{{0, 0, 0, 0}, {1, 1, 0, 0}});
    return *_defaultCurve;
}

const engine::CubicBezier& PlayerViewAnimations::CustomEaseAvatarCurve1() {
    if (!_avatarCurve1) _avatarCurve1.emplace(0.335f, 0.2f, 0.822f, 0.67f);
    return *_avatarCurve1;
}

const engine::CubicBezier& PlayerViewAnimations::CustomEaseAvatarCurve2() {
    if (!_avatarCurve2) _avatarCurve2.emplace(0.484f, 0.0f, 0.75f, 1.0f);
    return *_avatarCurve2;
}

const engine::CubicBezier& PlayerViewAnimations::CustomEaseLeagueCurve1() {
    if (!_leagueCurve1) _leagueCurve1.emplace(0.25f, 0.0f, 0.75f, 1.0f);
    return *_leagueCurve1;
}

const engine::CubicBezier& PlayerViewAnimations::CustomEaseNicknameCurve1() {
    if (!_nicknameCurve1) _nicknameCurve1.emplace(0.0f, 0.0f, 0.154f, 1.0f);
    return *_nicknameCurve1;
}

void PlayerViewAnimations::AddPresetStates(engine::Animator* animator) {
    // A null animator leaves the current Animator in place and adds no states.
    if (!animator) return;
    Animator = animator;
    // The callbacks are handed to the animator, which may outlive this component. They hold a Ref
    // and test it on each call instead of capturing a raw this.
    const engine::Ref<PlayerViewAnimations> self(this);
    // Each look sets the parts it cares about, so any state can follow any other.
    auto look = [self](bool searching, float avatarAlpha, float nameAlpha, bool waiting) {
        PlayerViewAnimations* seat = self.Get();
        if (!seat) return;
        if (engine::GameObject* s = seat->SearchingContainer.Get()) s->SetActive(searching);
        if (engine::CanvasGroup* g = seat->AvatarMaskGroup.Get()) g->SetAlpha(avatarAlpha);
        if (engine::CanvasGroup* g = seat->NicknameContainerGroup.Get()) g->SetAlpha(nameAlpha);
        if (engine::GameObject* w = seat->WaitingMark.Get()) w->SetActive(waiting);
    };
    animator->AddState("State 0", 0.01f, false, [look](float) { look(true, 0.35f, 0.0f, false); });
    animator->AddState("State 1", 0.3f, false, [self, look](float t) {
        look(false, 1.0f, 1.0f, true);
        PlayerViewAnimations* seat = self.Get();
        if (!seat) return;
        if (engine::RectTransform* avatar = seat->AvatarRect.Get()) {
            // Maps the eased progress to a scale from 0.6 to 1: an eased value of 0 gives 0.6, 0.5
            // gives 0.8 and 1 gives 1. The curve's control heights are 0 and 1, so the avatar
            // doesn't overshoot.
            const float s = 0.6f + 0.4f * seat->CustomEaseAvatarCurve2().Evaluate(t);
            avatar->SetLocalScale(engine::Vec3(s, s, 1));
        }
    });
    // Sets the avatar's scale to 1 outright, since "State 1" may have been cut short while the
    // avatar was still small.
    animator->AddState("State 2", 0.01f, false, [self, look](float) {
        look(false, 1.0f, 0.8f, true);
        if (PlayerViewAnimations* seat = self.Get())
            if (engine::RectTransform* avatar = seat->AvatarRect.Get()) avatar->SetLocalScale(engine::Vec3(1, 1, 1));
    });
    // Both states look the same but keep their own numbers, which _state reports to callers.
    for (const char* name : {"State 3", "State 4"})
        animator->AddState(name, 0.01f, false, [self, look](float) {
            look(false, 1.0f, 1.0f, false);
            if (PlayerViewAnimations* seat = self.Get())
                if (engine::RectTransform* avatar = seat->AvatarRect.Get())
                    avatar->SetLocalScale(engine::Vec3(1, 1, 1));
        });
}

}  // namespace zavik

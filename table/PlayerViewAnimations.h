// The seat's state looks and the glow round its avatar. The seat view sets one of five states
// (searching, a player has just sat down, waiting for the confirmation, confirmed, playing); the
// animator, when the seat has one, plays the matching look ("State 0" .. "State 4"). The glow
// fades in over 1 s while the ring behind the avatar grows to 1.09 of its resting scale, and
// fades out over 0.5 s as the ring shrinks back. Sequences of each kind are killed before the
// next one of that kind is built.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/CubicBezier.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace zavik {

class PlayerViewAnimations : public engine::Behaviour {
public:
    static const char* ClassName() { return "PlayerViewAnimations"; }

    static constexpr float kGlowScale = 1.09f;
    static constexpr float kGroupFadeStart = 1.6f;
    static constexpr float kGroupFadeDuration = 0.1667f;

    // The state last set: -1 before InitState, then 0 to 4.
    int State() const { return _state; }
    bool IsGlowAnimating() const { return _glowSequence.IsPlaying(); }

    void InitState();
    void SetSearchingState();
    void PlaySetPlayer();
    void SetConfirmationState();
    void SetReadyState();
    void SetNormalState();
    void SetPrepareState() { SetNormalState(); }
    void SetGrabState() {}
    void SetDefaultState() {}

    void ShowGlow();
    void HideGlow();
    void ShowGlowImmediately();
    void HideGlowImmediately();
    void KillGlowAnimation();
    void KillPlayerAnimations();

    // The curves the seat's clips may use, each built on first use.
    const engine::AnimationCurve& DefaultCurve();
    const engine::CubicBezier& CustomEaseAvatarCurve1();
    const engine::CubicBezier& CustomEaseAvatarCurve2();
    const engine::CubicBezier& CustomEaseLeagueCurve1();
    const engine::CubicBezier& CustomEaseNicknameCurve1();

    // Gives `animator` the five looks of a seat built by the table: the searching caption over a
    // dimmed avatar (0), the avatar popping in (1), the name dimmed while the confirmation runs
    // (2), everything plain (3 and 4).
    void AddPresetStates(engine::Animator* animator);

    engine::Ref<engine::Animator> Animator;
    engine::Ref<engine::GameObject> SearchingContainer;
    engine::Ref<engine::CanvasGroup> NicknameContainerGroup;
    engine::Ref<engine::CanvasGroup> AvatarMaskGroup;
    engine::Ref<engine::RectTransform> AvatarRect;
    engine::Ref<engine::CanvasGroup> ConfirmationGroup;
    engine::Ref<engine::CanvasGroup> AttackGroup;
    engine::Ref<engine::CanvasGroup> DefendGroup;
    engine::Ref<engine::GameObject> WaitingMark;
    engine::Ref<engine::Image> Glow;
    engine::Ref<engine::RectTransform> Circle;
    float CircleBaseScale = 1;

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetAnimatorState(int state);
    void SetCircleScale(float scale);

    int _state = -1;
    engine::Sequence _stateSequence;
    engine::Sequence _startFadeSequence;
    engine::Sequence _glowSequence;
    engine::Sequence _markSequence;
    std::optional<engine::AnimationCurve> _defaultCurve;
    std::optional<engine::CubicBezier> _avatarCurve1;
    std::optional<engine::CubicBezier> _avatarCurve2;
    std::optional<engine::CubicBezier> _leagueCurve1;
    std::optional<engine::CubicBezier> _nicknameCurve1;
};

}  // namespace zavik

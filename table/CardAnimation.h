// The moves of one card object: every flight of a card at the table (dealt or refilled into a
// hand, re-laid in a hand, thrown onto a table slot, taken by the defender, swept to the discard
// pile, gathered into the deck, shown as the lowest trump) is one PlayAnimation call. Each call
// kills the card's running tweens and builds one sequence from fixed durations, offsets and
// easing curves, plays the card's sounds and the landing haptic at fixed moments, switches the
// card's bodies and reports back through the callbacks of its parameter record.
//
// Every sequence but the gathering plays at 1 / ZavikGame's game time scale, so a sped-up match
// (time scale 0.25) lands its cards four times sooner; the gathering always plays at speed 1.
// The bend of the two-sided body lives as values on its BendDeformer; the card is drawn flat. The
// landing haptic goes through TapticManager, which has no output on a desktop.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/CubicBezier.h"
#include "table/AnimationKiller.h"

namespace engine {
class BendDeformer;
class GameObject;
class Random;
}  // namespace engine

namespace zavik {

class Card;
class SpriteHighlight;

enum class CardAnimationName {
    move = 0,
    rebuild_hand = 1,
    distribution = 2,
    hit = 3,
    hit_main = 4,
    cover = 5,
    cover_main = 6,
    fill_card = 7,
    light_up_trump = 8,
    grab_card = 9,
    to_muck = 10,
    collect = 11,
};

enum class MeshState { OneSided = 0, DoubleSided = 1 };

struct CardAnimationParams {
    using Callback = std::function<void(Card*)>;

    // Stacking index; the fill moves the card this many units towards the camera.
    int IndexZ = 0;
    CardAnimationName Name = CardAnimationName::move;
    // The move only: destination in the parent's space (true) or in world space.
    bool IsLocal = false;
    // The lowest-trump show only: the main player's variant.
    bool IsMainPlayer = false;
    engine::Vec3 DestinationPosition;
    engine::Vec3 DestinationRotation;  // Euler degrees
    engine::Vec3 DestinationScale{1, 1, 1};
    float Duration = 0;
    float Delay = 0;
    float CallbackTime = 0;
    Callback OnStart;
    Callback OnComplete;
    Callback OnTime;
};

class CardAnimation : public AnimationKiller {
public:
    static const char* ClassName() { return "CardAnimation"; }
    // Where the bend axis passes and how it is turned while a card bends.
    static constexpr engine::Vec3 kBendPivotPosition{-0.4f, 0.78f, 0};
    static constexpr engine::Vec3 kBendPivotRotation{0, 0, -45};

    CardAnimation() = default;

    engine::Ref<zavik::Card> Card;
    engine::Ref<engine::GameObject> OneSidedBody;
    engine::Ref<engine::GameObject> DoubleSidedBody;
    // The name of the last animation started; it keeps its value after the animation ends.
    CardAnimationName CurrentCardAnimationName = CardAnimationName::move;
    engine::Ref<engine::BendDeformer> Bend;
    engine::Ref<SpriteHighlight> ShadowNormall;
    engine::Ref<SpriteHighlight> ShadowSmall;
    // Where the grab's jitter is drawn from; null means the engine's global source.
    engine::Random* JitterSource = nullptr;

    void PlayAnimation(const CardAnimationParams& params);

    MeshState CurrentMeshState() const { return _currentMeshState; }
    void SetCurrentMeshState(MeshState state);
    void ChangeMeshStateToDoubleSided();

    void EnableBend();
    void DisableBend();
    void ShowShadowNormal();
    void ShowShadowSmall();
    void HideShadow();
    void PlaySound(std::string_view clipName);

    // The card eases: eased progress for time / duration; the last two arguments are ignored.
    float CustomEase1(float time, float duration, float overshootOrAmplitude = 0, float period = 0);
    float CustomEase2(float time, float duration, float overshootOrAmplitude = 0, float period = 0);
    float CustomEase3(float time, float duration, float overshootOrAmplitude = 0, float period = 0);
    float CustomEase4(float time, float duration, float overshootOrAmplitude = 0, float period = 0);
    float CustomEase5(float time, float duration, float overshootOrAmplitude = 0, float period = 0);
    float CustomEase6(float time, float duration, float overshootOrAmplitude = 0, float period = 0);
    float CustomEase7(float time, float duration, float overshootOrAmplitude = 0, float period = 0);
    // The default curve: 3t^2 - 2t^3.
    float DefaultCurve(float t);

protected:
    void Start() override;

private:
    engine::Sequence NewSequence(bool gameSpeed);
    void BendOn();
    engine::EaseFunction Ease(int index);
    engine::EaseFunction DefaultEase();
    const engine::AnimationCurve& DefaultCurveTable();
    const engine::CubicBezier& Curve(int index);

    void PlayMove(const CardAnimationParams& p);
    void PlayRebuildHand(const CardAnimationParams& p);
    void PlayHit1(const CardAnimationParams& p);
    void PlayHitMain(const CardAnimationParams& p);
    void PlayCover(const CardAnimationParams& p);
    void PlayCoverMain(const CardAnimationParams& p);
    void PlayFill(const CardAnimationParams& p);
    void PlayLightUpTrump(const CardAnimationParams& p);
    void PlayLightUpTrumpMain(const CardAnimationParams& p);
    void PlayGrab(const CardAnimationParams& p);
    void PlayMoveToMuck(const CardAnimationParams& p, bool collect);

    MeshState _currentMeshState = MeshState::OneSided;
    std::optional<engine::AnimationCurve> _defaultCurve;
    std::array<std::optional<engine::CubicBezier>, 7> _cardCurves;
};

}  // namespace zavik

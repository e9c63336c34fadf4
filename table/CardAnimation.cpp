/*
 * Turns one animation request into a timeline of tweens and callbacks on the card's own transform.
 * PlayAnimation picks a builder by name; the builder calls NewSequence first, which stops whatever
 * was running, then reads the card's current pose where it needs one and inserts moves, turns,
 * scaling, sounds and callbacks at set times. Poses are read when the builder runs, not when a
 * tween starts. The callbacks fire later, when the card may be gone, so they hold Ref handles and
 * test them before use. Easing curves are built on first use and kept per card.
 */
#include "table/CardAnimation.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/WorldRenderers.h"
#include "engine/time/Random.h"
#include "engine/tween/Tweens.h"
#include "foundation/haptics/TapticManager.h"
#include "foundation/services/Managers.h"
#include "foundation/sound/AudioService.h"
#include "table/Card.h"
#include "table/CardTableLink.h"
#include "table/SpriteHighlight.h"

namespace zavik {

namespace {

using engine::Sequence;
using engine::Tween;
using engine::Vec3;
namespace Tweens = engine::Tweens;

// Control points (x1, y1, x2, y2) of CustomEase1 to CustomEase7.
constexpr float kCurves[7][4] = {
    {0.39f, 0, 1, 1},       {0, 0, 0.154f, 1},    {0.25f, 0, 0.75f, 1},  {0, 0, 0.154f, 1},
    {0.846f, 0, 0.701f, 1}, {0, 0.8f, 0.999f, 1}, {0.851f, 0, 0.75f, 1},
};

// Euler angles brought into 0..360.
Vec3 Wrap360(Vec3 e) {
    // fmod keeps the sign of its input, so a negative remainder is lifted by one turn: -45 becomes
    // 315, and 530 becomes 170.
    auto wrap = [](float a) {
        float r = std::fmod(a, 360.0f);
        return r < 0 ? r + 360.0f : r;
    };
    return Vec3(wrap(e.x), wrap(e.y), wrap(e.z));
}

// The card's world up axis.
Vec3 UpAxis(const engine::Transform* t) {
    // The z part is dropped and the rest normalised, so neither the card's scale nor a tilt
    // changes the length of an offset built on this axis. If almost nothing is left in the xy
    // plane, plain up is returned instead of dividing by a length near zero.
    const Vec3 v = t->TransformVector(Vec3(0, 1, 0));
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 1e-5f ? Vec3(v.x / length, v.y / length, 0) : Vec3(0, 1, 0);
}

// Takes no card, so the landing callbacks can fire it even when the card object has gone.
void LandingHaptic() {
    TapticManager::Trigger(MyHapticType::LightImpact);
}

}  // namespace

void CardAnimation::Start() {
    DefaultCurveTable();
}

// Two keys with flat tangents give a curve that starts and ends at rest: t = 0.25 yields 0.1875 -
// 0.03125 = 0.15625. It is built once, on the first call from any path, so nothing depends on
// Start having run.
const engine::AnimationCurve& CardAnimation::DefaultCurveTable() {
    if (!_defaultCurve) _defaultCurve = engine::AnimationCurve{{0, 0, 0, 0}, {1, 1, 0, 0}};
    return *_defaultCurve;
}

// The index counts from 0 and must stay within 0..6, as neither array access is checked. The curve
// is constructed on first use and then reused from its slot.
const engine::CubicBezier& CardAnimation::Curve(int index) {
    auto& slot = _cardCurves[static_cast<std::size_t>(index)];
    if (!slot) {
        const float* c = kCurves[index];
        slot.emplace(c[0], c[1], c[2], c[3], engine::CubicBezier::Form::Sampled);
    }
    return *slot;
}

float CardAnimation::DefaultCurve(float t) {
    return DefaultCurveTable().Evaluate(t);
}

float CardAnimation::CustomEase1(float time, float duration, float, float) {
    return Curve(0)(time, duration);
}
float CardAnimation::CustomEase2(float time, float duration, float, float) {
    return Curve(1)(time, duration);
}
float CardAnimation::CustomEase3(float time, float duration, float, float) {
    return Curve(2)(time, duration);
}
float CardAnimation::CustomEase4(float time, float duration, float, float) {
    return Curve(3)(time, duration);
}
float CardAnimation::CustomEase5(float time, float duration, float, float) {
    return Curve(4)(time, duration);
}
float CardAnimation::CustomEase6(float time, float duration, float, float) {
    return Curve(5)(time, duration);
}
float CardAnimation::CustomEase7(float time, float duration, float, float) {
    return Curve(6)(time, duration);
}

// The index here counts from 1, matching the CustomEase names: Ease(3) uses Curve(2), the control
// points 0.25, 0, 0.75, 1. Passing 0 or 8 would read outside the tables.
engine::EaseFunction CardAnimation::Ease(int index) {
    return Curve(index - 1).AsEase();
}

engine::EaseFunction CardAnimation::DefaultEase() {
    return DefaultCurveTable().AsEase();
}

// The wanted body is switched on before the other goes off, so there is no moment with both
// hidden. The state is recorded even if a body reference is empty.
void CardAnimation::SetCurrentMeshState(MeshState state) {
    _currentMeshState = state;
    engine::GameObject* one = OneSidedBody.Get();
    engine::GameObject* two = DoubleSidedBody.Get();
    if (state == MeshState::DoubleSided) {
        if (two) two->SetActive(true);
        if (one) one->SetActive(false);
    } else if (state == MeshState::OneSided) {
        if (one) one->SetActive(true);
        if (two) two->SetActive(false);
    }
}

// The flag is set without a redraw, so the single UpdateCardSprite that follows draws both bodies
// with the card already open.
void CardAnimation::ChangeMeshStateToDoubleSided() {
    SetCurrentMeshState(MeshState::DoubleSided);
    if (zavik::Card* card = Card.Get()) {
        card->SetOpenedFlag(true);
        card->UpdateCardSprite();
    }
}

// Only switches the deformer on; pivot and angle stay as they were last left. BendOn is the one
// that also places the pivot.
void CardAnimation::EnableBend() {
    if (engine::BendDeformer* bend = Bend.Get()) bend->SetEnabled(true);
}

// Flattens the card and puts the deformer back to its resting values. The resting pivot turn is 45
// while a bending card uses -45, so BendOn has to set the pivot again before the next bend. With
// the angle at 0, PlayRebuildHand skips its unbending step next time.
void CardAnimation::DisableBend() {
    engine::BendDeformer* bend = Bend.Get();
    if (!bend) return;
    bend->angle = 0;
    bend->SetEnabled(true);
    bend->pivotPosition = Vec3(0, 0, 0);
    bend->pivotRotation = Vec3(0, 0, 45);
    bend->limitsEnabled = false;
    bend->lowerLimit = 0;
    bend->upperLimit = 0;
    bend->SetEnabled(false);
}

// Leaves the angle alone on purpose: the tweens that follow start from the current bend and bring
// it to 0.
void CardAnimation::BendOn() {
    engine::BendDeformer* bend = Bend.Get();
    if (!bend) return;
    bend->SetEnabled(true);
    bend->pivotPosition = kBendPivotPosition;
    bend->pivotRotation = kBendPivotRotation;
}

// The other shadow is hidden first, so the two are not shown together.
void CardAnimation::ShowShadowNormal() {
    if (SpriteHighlight* small = ShadowSmall.Get()) small->SetActive(false);
    if (SpriteHighlight* normal = ShadowNormall.Get()) normal->SetActive(true);
}

void CardAnimation::ShowShadowSmall() {
    if (SpriteHighlight* normal = ShadowNormall.Get()) normal->SetActive(false);
    if (SpriteHighlight* small = ShadowSmall.Get()) small->SetActive(true);
}

void CardAnimation::HideShadow() {
    if (SpriteHighlight* normal = ShadowNormall.Get()) normal->SetActive(false);
    if (SpriteHighlight* small = ShadowSmall.Get()) small->SetActive(false);
}

void CardAnimation::PlaySound(std::string_view clipName) {
    if (AudioService* audio = Managers::Audio()) audio->PlaySound(clipName);
}

// Common start of every animation. The kill must come before AddTweenToList, or the new sequence
// would be stopped along with the old ones. It also means that starting an animation drops the
// callbacks the previous one had not reached yet.
Sequence CardAnimation::NewSequence(bool gameSpeed) {
    KillAllAnimations();
    Sequence s = Tweens::Sequence();
    s.SetTarget(this);
    const float scale = CardTableLink::TimeScale();
    // A match at time scale 0.25 plays at speed 4, so a 0.36 s flight takes 0.09 s. A scale of
    // zero or less leaves the normal speed and avoids dividing by zero.
    if (gameSpeed && scale > 0) s.SetTimeScale(1.0f / scale);
    AddTweenToList(s);
    return s;
}

// The name is stored before the builder runs. The distribution entry records its name and builds
// nothing, so it leaves running tweens alone. Two pairs share a request shape: the trump show
// splits on IsMainPlayer, and to_muck and collect use one builder with a flag.
void CardAnimation::PlayAnimation(const CardAnimationParams& params) {
    CurrentCardAnimationName = params.Name;
    switch (params.Name) {
        case CardAnimationName::move: PlayMove(params); break;
        case CardAnimationName::rebuild_hand: PlayRebuildHand(params); break;
        case CardAnimationName::distribution: break;
        case CardAnimationName::hit: PlayHit1(params); break;
        case CardAnimationName::hit_main: PlayHitMain(params); break;
        case CardAnimationName::cover: PlayCover(params); break;
        case CardAnimationName::cover_main: PlayCoverMain(params); break;
        case CardAnimationName::fill_card: PlayFill(params); break;
        case CardAnimationName::light_up_trump:
            if (params.IsMainPlayer)
                PlayLightUpTrumpMain(params);
            else
                PlayLightUpTrump(params);
            break;
        case CardAnimationName::grab_card: PlayGrab(params); break;
        case CardAnimationName::to_muck: PlayMoveToMuck(params, false); break;
        case CardAnimationName::collect: PlayMoveToMuck(params, true); break;
    }
}

namespace {
// A callback of the parameter record, called with the card while it lives.
engine::Tween::Callback CallWith(const CardAnimationParams::Callback& callback, engine::Ref<Card> card) {
    // Both the callback and the card handle are copied into the closure, so the parameter record
    // may die as soon as PlayAnimation returns. An empty callback is allowed and does nothing,
    // which lets the builders insert it without testing.
    return [callback, card] {
        if (callback && card) callback(card.Get());
    };
}
}  // namespace

// The delay is built into the insert times rather than set on the sequence, so position, turn,
// scale and OnStart all begin at p.Delay and the card arrives at Delay + Duration. IsLocal picks
// the space for both position and rotation; the scale is local either way.
void CardAnimation::PlayMove(const CardAnimationParams& p) {
    Sequence s = NewSequence(true);
    engine::Transform* t = transform();
    const engine::Ref<zavik::Card> card = Card;
    if (p.IsLocal) {
        s.Insert(p.Delay, Tweens::LocalMove(t, p.DestinationPosition, p.Duration).SetEase(DefaultEase()));
        s.Insert(p.Delay, Tweens::LocalRotate(t, p.DestinationRotation, p.Duration).SetEase(DefaultEase()));
    } else {
        s.Insert(p.Delay, Tweens::Move(t, p.DestinationPosition, p.Duration).SetEase(DefaultEase()));
        s.Insert(p.Delay, Tweens::Rotate(t, p.DestinationRotation, p.Duration).SetEase(DefaultEase()));
    }
    s.Insert(p.Delay, Tweens::Scale(t, p.DestinationScale, p.Duration).SetEase(DefaultEase()));
    s.InsertCallback(p.Delay, CallWith(p.OnStart, card));
    s.OnComplete(CallWith(p.OnComplete, card));
}

void CardAnimation::PlayRebuildHand(const CardAnimationParams& p) {
    Sequence s = NewSequence(true);
    engine::Transform* t = transform();
    const engine::Ref<zavik::Card> card = Card;
    const float z = p.DestinationPosition.z;
    engine::Ref<engine::Transform> self(t);
    // Depth jumps to its final value at the start while x and y slide, so cards crossing each
    // other in the hand are already stacked in their new order. The position is read inside the
    // callback to keep whatever x and y the card has then.
    s.InsertCallback(0, [self, z] {
        if (engine::Transform* tr = self.Get()) {
            Vec3 lp = tr->localPosition();
            tr->SetLocalPosition(Vec3(lp.x, lp.y, z));
        }
    });
    s.Insert(0, Tweens::LocalMoveX(t, p.DestinationPosition.x, p.Duration).SetEase(engine::Ease::Linear));
    s.Insert(0, Tweens::LocalMoveY(t, p.DestinationPosition.y, p.Duration).SetEase(engine::Ease::Linear));
    s.Insert(0, Tweens::LocalRotate(t, p.DestinationRotation, p.Duration).SetEase(Ease(3)));
    s.Insert(0, Tweens::Scale(t, p.DestinationScale, p.Duration).SetEase(engine::Ease::Linear));
    engine::BendDeformer* bend = Bend.Get();
    // Only a card that is visibly bent and shows its two-sided body needs straightening. The angle
    // is tested when the animation is requested, and BendOn acts at once, not after p.Delay.
    if (bend && bend->angle > 0.01f && _currentMeshState == MeshState::DoubleSided) {
        BendOn();
        engine::Ref<engine::BendDeformer> b(bend);
        s.Insert(0, Tweens::To([b] { return b ? b->angle : 0.0f; },
                               [b](const float& v) {
                                   if (b) b->angle = v;
                               },
                               0.0f, p.Duration)
                        .SetEase(DefaultEase())
                        .SetTarget(bend));
        // The deformer is reset 0.1 s after the angle tween ends, so it is not switched off while
        // the card is still bent. With a Duration of 0.3 the card is flat at 0.3 and the reset
        // comes at 0.4.
        engine::Ref<CardAnimation> me(this);
        s.InsertCallback(p.Duration + 0.1f, [me] {
            if (me) me->DisableBend();
        });
    }
    // Holds back the whole sequence, including the depth jump above, so a waiting card keeps its
    // old place in the stack.
    s.SetDelay(p.Delay);
    s.OnComplete(CallWith(p.OnComplete, card));
}

void CardAnimation::PlayHit1(const CardAnimationParams& p) {
    Sequence s = NewSequence(true);
    engine::Transform* t = transform();
    const engine::Ref<zavik::Card> card = Card;
    const engine::Ref<CardAnimation> me(this);
    const engine::Ref<engine::Transform> self(t);
    const Vec3 P = p.DestinationPosition;
    // The flight runs 200 units nearer the camera to pass in front of other cards, and the
    // callback at 0.36 sets the card down at its real depth. For P.z = 5 the flight ends at -195
    // and then jumps to 5.
    s.Insert(0, Tweens::LocalMove(t, Vec3(P.x, P.y, P.z - 200), 0.36f).SetEase(DefaultEase()));
    s.InsertCallback(0.36f, [self, P] {
        if (self) self->SetLocalPosition(P);
    });
    s.Insert(0, Tweens::LocalRotate(t, p.DestinationRotation, 0.36f).SetEase(DefaultEase()));
    s.Insert(0, Tweens::Scale(t, p.DestinationScale, 0.36f).SetEase(DefaultEase()));
    // A card in another seat's hand uses the flat body, so it is swapped for the opened two-sided
    // one as it leaves the hand.
    s.InsertCallback(0, [me] {
        if (!me) return;
        me->ChangeMeshStateToDoubleSided();
        me->PlaySound("game_opponent_card_pull");
    });
    auto complete = CallWith(p.OnComplete, card);
    // The requester is told at 0.28, before the flight ends at 0.36. If that callback starts
    // another animation on this card, the kill in NewSequence cancels the rest, including the
    // final depth and the drop sound.
    s.InsertCallback(0.28f, [complete] {
        LandingHaptic();
        complete();
    });
    s.InsertCallback(0.32f, [me] {
        if (me) me->PlaySound("game_card_drop");
    });
    s.SetDelay(p.Delay);
}

// The main player's throw starts from wherever the card now is. Unlike PlayHit1 it leaves the body
// and the open flag as they are, adds no depth offset and reads neither p.Delay nor p.Duration.
void CardAnimation::PlayHitMain(const CardAnimationParams& p) {
    Sequence s = NewSequence(true);
    engine::Transform* t = transform();
    const engine::Ref<zavik::Card> card = Card;
    const engine::Ref<CardAnimation> me(this);
    s.Insert(0, Tweens::LocalMove(t, p.DestinationPosition, 0.32f).SetEase(DefaultEase()));
    s.Insert(0, Tweens::Scale(t, p.DestinationScale, 0.32f).SetEase(DefaultEase()));
    s.Insert(0, Tweens::LocalRotate(t, p.DestinationRotation, 0.32f).SetEase(DefaultEase()));
    // Any bend left on the card is straightened over the same 0.32 s as the flight, so it lands
    // flat. The deformer stays enabled at angle 0 afterwards.
    if (engine::BendDeformer* bend = Bend.Get()) {
        BendOn();
        engine::Ref<engine::BendDeformer> b(bend);
        s.Insert(0, Tweens::To([b] { return b ? b->angle : 0.0f; },
                               [b](const float& v) {
                                   if (b) b->angle = v;
                               },
                               0.0f, 0.32f)
                        .SetEase(DefaultEase())
                        .SetTarget(bend));
    }
    // OnComplete comes at 0.24, three quarters of the way through the 0.32 s flight; the drop
    // sound waits for the real landing.
    auto complete = CallWith(p.OnComplete, card);
    s.InsertCallback(0.24f, [complete] {
        LandingHaptic();
        complete();
    });
    s.InsertCallback(0.32f, [me] {
        if (me) me->PlaySound("game_card_drop");
    });
}

// Another seat's covering card flies and flips over on the way. The turn is timed to the flight:
// 0.16 + 0.18 + 0.18 = 0.52 s, the length of the first position leg, and a last 0.02 s leg brings
// the card down from its 200-unit lift.
void CardAnimation::PlayCover(const CardAnimationParams& p) {
    Sequence s = NewSequence(true);
    engine::Transform* t = transform();
    const engine::Ref<zavik::Card> card = Card;
    const engine::Ref<CardAnimation> me(this);
    const engine::Ref<engine::Transform> self(t);
    const Vec3 P = p.DestinationPosition;
    const Vec3 r0 = Wrap360(t->localRotation());

    Sequence position = Tweens::Sequence();
    position.Append(Tweens::LocalMove(t, Vec3(P.x, P.y, P.z - 200), 0.52f).SetEase(DefaultEase()));
    position.Append(Tweens::LocalMove(t, P, 0.02f).SetEase(DefaultEase()));
    s.Insert(0, position);

    // The half turn in the card's plane prepares the flip. From r0 = (0, 0, 0) the card starts at
    // (0, 0, 180), still showing its back, and the next turn takes it to (180, 0, 180). That
    // equals a turn of 180 about y, the upright pose in which the two-sided body shows its face.
    s.InsertCallback(0, [self, r0] {
        if (self) self->SetLocalRotation(Vec3(r0.x, r0.y, r0.z + 180));
    });
    Sequence rotation = Tweens::Sequence();
    rotation.AppendInterval(0.16f);
    rotation.Append(Tweens::LocalRotate(t, Vec3(r0.x + 180, r0.y, r0.z + 180), 0.18f).SetEase(DefaultEase()));
    rotation.Append(Tweens::LocalRotate(t, p.DestinationRotation, 0.18f).SetEase(DefaultEase()));
    s.Insert(0, rotation);

    s.Insert(0, Tweens::Scale(t, p.DestinationScale, 0.36f).SetEase(DefaultEase()));
    // The two-sided body must be active before the flip begins at 0.16, since the flat one has no
    // second side to turn to.
    s.InsertCallback(0, [me] {
        if (!me) return;
        me->ChangeMeshStateToDoubleSided();
        me->PlaySound("game_opponent_card_pull");
    });
    auto complete = CallWith(p.OnComplete, card);
    s.InsertCallback(0.44f, [complete] {
        LandingHaptic();
        complete();
    });
    s.InsertCallback(0.48f, [me] {
        if (me) me->PlaySound("game_card_drop_done");
    });
}

// Shorter than PlayHitMain, with turn and bend finished at 0.204 while position and scale run on
// to 0.272. OnComplete and the haptic come at 0.204, when the card is straight but still settling;
// the sound comes at the end.
void CardAnimation::PlayCoverMain(const CardAnimationParams& p) {
    Sequence s = NewSequence(true);
    engine::Transform* t = transform();
    const engine::Ref<zavik::Card> card = Card;
    const engine::Ref<CardAnimation> me(this);
    s.Insert(0, Tweens::LocalMove(t, p.DestinationPosition, 0.272f).SetEase(DefaultEase()));
    s.Insert(0, Tweens::Scale(t, p.DestinationScale, 0.272f).SetEase(DefaultEase()));
    s.Insert(0, Tweens::LocalRotate(t, p.DestinationRotation, 0.204f).SetEase(DefaultEase()));
    if (engine::BendDeformer* bend = Bend.Get()) {
        BendOn();
        engine::Ref<engine::BendDeformer> b(bend);
        s.Insert(0, Tweens::To([b] { return b ? b->angle : 0.0f; },
                               [b](const float& v) {
                                   if (b) b->angle = v;
                               },
                               0.0f, 0.204f)
                        .SetEase(DefaultEase())
                        .SetTarget(bend));
    }
    auto complete = CallWith(p.OnComplete, card);
    s.InsertCallback(0.204f, [complete] {
        LandingHaptic();
        complete();
    });
    s.InsertCallback(0.272f, [me] {
        if (me) me->PlaySound("game_card_drop_done");
    });
}

// Works in world space, and every time is a fraction of p.Duration. With D = 0.6 the card is
// pulled out for 0.06 s, flies for 0.22 s and lands at 0.28 s, so the motion takes less than half
// of the given duration.
void CardAnimation::PlayFill(const CardAnimationParams& p) {
    Sequence s = NewSequence(true);
    engine::Transform* t = transform();
    const engine::Ref<zavik::Card> card = Card;
    const engine::Ref<CardAnimation> me(this);
    const Vec3 p0 = t->position();
    const float n = static_cast<float>(p.IndexZ);
    const float D = p.Duration;
    const Vec3 P = p.DestinationPosition;

    Sequence position = Tweens::Sequence();
    // The card first slides 120 units sideways, without turning or scaling. Both legs keep the
    // IndexZ offset, and it stays after landing: the final depth is P.z - n.
    position.Append(Tweens::Move(t, Vec3(p0.x + 120, p0.y, p0.z - n), 0.1f * D).SetEase(Ease(1)));
    position.Append(Tweens::Move(t, Vec3(P.x, P.y, P.z - n), 0.3667f * D).SetEase(Ease(2)));
    s.Insert(0, position);
    s.Insert(0.1f * D, Tweens::Rotate(t, p.DestinationRotation, 0.3667f * D).SetEase(engine::Ease::Linear));
    s.Insert(0.1f * D, Tweens::Scale(t, p.DestinationScale, 0.3667f * D).SetEase(engine::Ease::Linear));

    s.InsertCallback(0, CallWith(p.OnStart, card));
    s.InsertCallback(0.05f * D, [me] {
        if (me) me->PlaySound("game_card_hand_pull");
    });
    s.InsertCallback(0.4667f * D, [me] {
        LandingHaptic();
        if (me) me->PlaySound("game_card_hand_drop");
    });
    s.SetDelay(p.Delay);
    s.OnComplete(CallWith(p.OnComplete, card));
}

// Shows a trump for a moment and returns it: out by 0.3333, held until 0.6667, back by 0.9.
// Position and scale are captured up front because the return leg needs the exact starting pose.
void CardAnimation::PlayLightUpTrump(const CardAnimationParams& p) {
    Sequence s = NewSequence(true);
    engine::Transform* t = transform();
    const engine::Ref<zavik::Card> card = Card;
    zavik::Card* c = Card.Get();
    const Vec3 p0 = t->localPosition();
    const Vec3 s0 = t->localScale();
    const Vec3 u = UpAxis(t);
    const float h = c ? c->HeigthInUnits() : Card::kHeight * s0.y;
    // Read after NewSequence, so that a show cut short by this one has put the flag back first.
    // Otherwise the temporary open state could be taken for the card's own.
    const bool open = c && c->IsOpened();
    // An open card rises by half its height at its own size; a closed one moves the other way and
    // grows by 1.276. For h = 265 that is 132.5 units up or down.
    const Vec3 o = open ? u * (h * 0.5f) : u * (h * -0.5f);
    const Vec3 s1 = open ? s0 : s0 * 1.276f;

    s.Insert(0, Tweens::LocalMove(t, p0 + o, 0.3333f).SetEase(Ease(4)));
    s.Insert(0, Tweens::Scale(t, s1, 0.3333f).SetEase(Ease(4)));
    s.Insert(0.6667f, Tweens::LocalMove(t, p0, 0.2333f).SetEase(Ease(5)));
    s.Insert(0.6667f, Tweens::Scale(t, s0, 0.2333f).SetEase(Ease(6)));
    // The face appears while the card is on its way out, and the flag is put back at 0.8167,
    // during the return. SetIsOpened is used rather than SetOpenedFlag because no redraw is
    // requested here.
    s.InsertCallback(0.15f, [card] {
        if (card) card->SetIsOpened(true);
    });
    s.InsertCallback(0.8167f, [card, open] {
        if (card) card->SetIsOpened(open);
    });
    s.OnComplete(CallWith(p.OnComplete, card));
    // However the show ends, the card keeps the open flag it had before it.
    s.OnKill([card, open] {
        if (card) card->SetIsOpened(open);
    });
}

// The main player's variant leaves the open flag and scale alone. The card rises by 0.35 of its
// height (92.75 units for h = 265) and stands straight, then returns to its place and fan angle.
void CardAnimation::PlayLightUpTrumpMain(const CardAnimationParams& p) {
    Sequence s = NewSequence(true);
    engine::Transform* t = transform();
    const engine::Ref<zavik::Card> card = Card;
    zavik::Card* c = Card.Get();
    const Vec3 p0 = t->localPosition();
    const Vec3 u = UpAxis(t);
    const float h = c ? c->HeigthInUnits() : Card::kHeight * t->localScale().y;
    // Kept as the angle to return to. The show turns only z to 0, so the x and y that decide which
    // side is seen stay the same.
    const Vec3 r0 = Wrap360(t->rotation());

    s.Insert(0, Tweens::LocalMove(t, p0 + u * (h * 0.35f), 0.3333f).SetEase(Ease(4)));
    s.Insert(0, Tweens::Rotate(t, Vec3(r0.x, r0.y, 0), 0.2667f).SetEase(engine::Ease::Linear));
    s.Insert(0.6667f, Tweens::LocalMove(t, p0, 0.2f).SetEase(Ease(7)));
    s.Insert(0.6667f, Tweens::Rotate(t, r0, 0.1333f).SetEase(engine::Ease::Linear));
    s.OnComplete(CallWith(p.OnComplete, card));
}

// The defender's pick-up: cards sent to one spot are scattered by up to 10 units on each axis so
// that they do not lie exactly on top of each other. Rotation and depth are left alone, and the
// flight takes 0.48 s whatever p.Duration says.
void CardAnimation::PlayGrab(const CardAnimationParams& p) {
    Sequence s = NewSequence(true);
    engine::Transform* t = transform();
    const engine::Ref<zavik::Card> card = Card;
    // JitterSource is not owned and must be alive during this call. Two numbers are drawn, x
    // before y; changing the order or the count would change the layouts a seeded source gives.
    engine::Random& random = JitterSource ? *JitterSource : engine::Random::Global();
    const float jx = random.Range(-10.0f, 10.0f);
    const float jy = random.Range(-10.0f, 10.0f);
    const float z0 = t->position().z;
    const Vec3 P = p.DestinationPosition;
    s.Insert(0, Tweens::Move(t, Vec3(P.x + jx, P.y + jy, z0), 0.48f).SetEase(DefaultEase()));
    s.Insert(0, Tweens::Scale(t, p.DestinationScale, 0.48f).SetEase(DefaultEase()));
    s.SetDelay(p.Delay);
    s.OnComplete(CallWith(p.OnComplete, card));
}

// One path for discarding and for gathering the deck. Gathering ignores the game's time scale and
// plays no drop sound.
void CardAnimation::PlayMoveToMuck(const CardAnimationParams& p, bool collect) {
    Sequence s = NewSequence(!collect);
    engine::Transform* t = transform();
    const engine::Ref<zavik::Card> card = Card;
    const engine::Ref<CardAnimation> me(this);
    const engine::Ref<engine::Transform> self(t);
    const Vec3 p0 = t->position();
    const Vec3 P = p.DestinationPosition;
    const float d = p.Delay, D = p.Duration;

    // The lift happens at time 0, not after the delay, so a waiting card is already in front when
    // others start to move. This is why d is added to each insert time instead of delaying the
    // sequence.
    s.InsertCallback(0, [self, p0] {
        if (self) self->SetPosition(Vec3(p0.x, p0.y, p0.z - 200));
    });
    s.Insert(d, Tweens::Move(t, Vec3(P.x, P.y, P.z - 200), D).SetEase(DefaultEase()));
    // Ends the lift: the flight stops 200 units in front of the target and the card is then placed
    // at its real depth.
    s.InsertCallback(d + D, [self, P] {
        if (self) self->SetPosition(P);
    });
    s.Insert(d, Tweens::Rotate(t, p.DestinationRotation, D).SetEase(DefaultEase()));
    s.Insert(d, Tweens::Scale(t, p.DestinationScale, D).SetEase(DefaultEase()));
    s.InsertCallback(d, CallWith(p.OnStart, card));
    // The sound leads the landing by 0.04 s. For very short moves the time is held at 0: d = 0 and
    // D = 0.03 would otherwise give -0.01.
    if (!collect)
        s.InsertCallback(std::max(0.0f, d + D - 0.04f), [me] {
            if (me) me->PlaySound("drop card main player");
        });
    // CallbackTime counts from the start of the sequence, so it includes the delay d.
    if (p.OnTime) s.InsertCallback(p.CallbackTime, CallWith(p.OnTime, card));
    s.OnComplete(CallWith(p.OnComplete, card));
}

}  // namespace zavik

/*
 * Moves a rectangle's y up to 100 in an endless loop to compare easing curves. Start picks a
 * variant by Type, and each variant passes its own ease to Play, which replaces the running
 * sequence. PlayEngineAnim instead drives the motion with a keyframed animation clip and is not
 * chosen by Start.
 */
#include "foundation/debug/RectTestAnim.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Animation.h"
#include "engine/tween/AnimationClip.h"
#include "engine/tween/Tweens.h"
#include "foundation/services/BehaviourExtensions.h"
#include "foundation/uikit/UiKit.h"

namespace zavik {

namespace {
const engine::Vec2 kP1{0.076f, 0.4f};
const engine::Vec2 kP2{0.151f, 0.8f};

std::string Number(float v) {
    char buffer[32];
    // Drops trailing zeros, so 0.5 prints as "0.5" where std::to_string gives "0.500000".
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}
}  // namespace

void RectTestAnim::Start() {
    _defaultCurve = engine::AnimationCurve{{0, 0, 0, 5.26f}, {1, 1, -1.32f, 0}};
    switch (Type) {
        case 2: PlayAnim2(); break;
        // Any Type other than 2 or 3 runs the first variant.
        case 3: PlayAnim3(); break;
        default: PlayAnim1(); break;
    }
}

void RectTestAnim::Play(engine::EaseFunction ease) {
    // Killed before anything else, so two sequences do not move the same rectangle; without a
    // rectangle the old one is stopped all the same.
    uikit::KillSequence(_sequence);
    engine::RectTransform* rect = Rect.Get();
    if (!rect) return;
    // Each play starts from height 0, not from wherever the killed sequence stopped; x is kept.
    rect->SetAnchoredPosition({rect->anchoredPosition().x, 0});
    _sequence = engine::Tweens::Sequence();
    _sequence.SetTarget(this);
    _sequence.Append(engine::Tweens::LocalMoveY(rect, 100, Duration).SetEase(std::move(ease)));
    // -1 repeats without end, and Restart jumps back to the start on each round.
    _sequence.SetLoops(-1, engine::LoopType::Restart);
}

void RectTestAnim::PlayAnim1() {
    Play([this](float t, float d, float, float) { return CustomEase(t, d); });
}

void RectTestAnim::PlayAnim2() {
    Play([this](float t, float d, float, float) { return CustomEase2(t, d); });
}

void RectTestAnim::PlayAnim3() {
    // The sampled curve is built on first use and reused by later plays.
    if (!_line) {
        _line = std::make_unique<SampledBezierCurve>(2);
        _line->SetCurve(0, kP1.x, kP1.y, kP2.x, kP2.y);
    }
    engine::Log::Info("Play anim 3");
    Play([this](float t, float d, float, float) { return CustomEase3(t, d); });
}

void RectTestAnim::PlayEngineAnim() {
    auto clip = std::make_shared<engine::AnimationClip>("my clip");
    // Two keys: 0 at time 0 and 100 at time Duration.
    clip->SetCurve(engine::AnimationClip::Property::LocalPositionY,
                   engine::AnimationCurve{{0, 0, 1, 1}, {Duration, 100, 1, 1}});
    engine::Animation* animation = BehaviourExtensions::GetOrAddComponent<engine::Animation>(this);
    animation->AddClip(clip, clip->name);
    animation->Play(clip->name);
}

float RectTestAnim::CustomEase(float elapsed, float duration) const {
    const float s = std::clamp(duration > 0 ? elapsed / duration : 1.f, 0.f, 1.f);
    // Elapsed share serves as the curve parameter, not as x, so only the control points' heights
    // shape the ease: at half time 0.375 * 0.4 + 0.375 * 0.8 + 0.125 = 0.575. A duration of zero
    // or less goes straight to the end value.
    return CubicV(s, {0, 0}, kP1, kP2, {1, 1}).y;
}

float RectTestAnim::CustomEase2(float elapsed, float duration) const {
    const float s = duration > 0 ? elapsed / duration : 1.f;
    // The same cubic with the heights 0.8 and 0.4 in the other order, so it rises sooner: at a
    // quarter of the time it gives about 0.41, against 0.30 from CustomEase.
    return 3 * s * (1 - s) * (1 - s) * 0.8f + 3 * s * s * (1 - s) * 0.4f + s * s * s;
}

float RectTestAnim::CustomEase3(float elapsed, float duration) {
    const float fraction = duration > 0 ? elapsed / duration : 1.f;
    // Without the sampled curve the ease falls back to linear.
    const float result = _line ? _line->GetCurvePercent(0, fraction) : fraction;
    engine::Log::Info("time: " + Number(fraction) + ", perc: " + Number(result));
    return result;
}

float RectTestAnim::X(float t, float x0, float x1, float x2, float x3) {
    const float u = 1 - t;
    // The four weights add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
    return u * u * u * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x3;
}

engine::Vec2 RectTestAnim::CubicV(float t, engine::Vec2 p0, engine::Vec2 p1, engine::Vec2 p2, engine::Vec2 p3) {
    t = std::clamp(t, 0.f, 1.f);
    auto lerp = [t](engine::Vec2 a, engine::Vec2 b) {
        return engine::Vec2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
    };
    // Blends four points into three, then two, then one, which gives the same cubic as the
    // weighted sum in X. The clamp above keeps the result between the end points of the curve.
    const engine::Vec2 a = lerp(p0, p1), b = lerp(p1, p2), c = lerp(p2, p3);
    const engine::Vec2 d = lerp(a, b), e = lerp(b, c);
    return lerp(d, e);
}

void RectTestAnim::OnDestroy() {
    // The sequence loops without end and its eases capture this component, so it is killed here
    // when ShouldCleanUp allows it.
    if (uikit::ShouldCleanUp()) uikit::KillSequence(_sequence);
}

}  // namespace zavik

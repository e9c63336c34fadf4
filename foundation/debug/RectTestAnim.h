// A test bed for custom easing curves: moves its rectangle's local y from 0 to 100 over Duration,
// for ever, with one of three custom curves (Type 1, 2 or 3): the cubic Bezier through
// (0, 0), (0.076, 0.4), (0.151, 0.8), (1, 1) evaluated by repeated interpolation, its y
// polynomial taken directly at the time fraction, and the same curve sampled into a table.
// PlayEngineAnim plays the same move as a clip of the object's animation component instead.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Tween.h"
#include "foundation/uikit/SampledBezierCurve.h"

namespace engine {
class RectTransform;
}

namespace zavik {

class RectTestAnim : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> Rect;
    float Duration = 1;
    int Type = 1;

    void PlayAnim1();
    void PlayAnim2();
    void PlayAnim3();
    // Builds the clip "my clip" (local y from 0 at time 0 to 100 at Duration, tangents 1), adds it
    // to the object's animation component (adding one when the object has none) and plays it.
    void PlayEngineAnim();

    float CustomEase(float elapsed, float duration) const;
    float CustomEase2(float elapsed, float duration) const;
    float CustomEase3(float elapsed, float duration);

    static float X(float t, float x0, float x1, float x2, float x3);
    static engine::Vec2 CubicV(float t, engine::Vec2 p0, engine::Vec2 p1, engine::Vec2 p2, engine::Vec2 p3);

    const engine::Sequence& sequence() const { return _sequence; }

    void Start() override;
    void OnDestroy() override;

private:
    void Play(engine::EaseFunction ease);
    engine::AnimationCurve _defaultCurve;
    std::unique_ptr<SampledBezierCurve> _line;
    engine::Sequence _sequence;
};

}  // namespace zavik

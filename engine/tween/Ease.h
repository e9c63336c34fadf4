#pragma once
// Easing curves of the tween layer: the standard families, evaluated on a normalised time in
// [0, 1]. OutQuad is our default ease: every tween starts with it unless told otherwise, and game
// code that asks for "the default" gets it. Custom curves (cubic Bezier, keyed curves, any
// function) plug in through EaseFunction.

#include <functional>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr float kDefaultOvershoot = 1.70158f;

// A custom ease: eased progress for `time` seconds into a step of `duration` seconds. The last two
// arguments carry the tween's overshoot (or amplitude) and period; most custom curves ignore them.
using EaseFunction = std::function<float(float time, float duration, float overshootOrAmplitude, float period)>;

// Eased progress of a standard curve at `t` (0..1). `overshootOrAmplitude` is the overshoot of the
// Back family and the amplitude of the Elastic family; `period` is the Elastic period (0 picks
// 0.3, or 0.45 for InOutElastic).
float EvaluateEase(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot, float period = 0.0f);

}  // namespace engine

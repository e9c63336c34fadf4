#pragma once
// A cubic Bezier easing curve from (0, 0) to (1, 1) given by its two inner control points, the
// way designers hand them over (x1, y1, x2, y2). The eased progress at normalised time t is the
// curve's y where its x equals t. Two forms exist because the views were tuned against both:
//  - Sampled: the curve is tabulated once at ten equal steps of the Bezier parameter (eleven
//    points) and read by linear interpolation in x between neighbouring points;
//  - Exact: x(u) = t is solved for the parameter u (Newton steps, bisection as the safety net)
//    and y(u) is returned.
// A CubicBezier is a small value; it converts to an EaseFunction for tweens.

#include <array>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace engine {

class CubicBezier {
public:
    enum class Form { Sampled, Exact };
    static constexpr int kSampleSteps = 10;

    CubicBezier(float x1, float y1, float x2, float y2, Form form = Form::Sampled);

    // Eased progress at normalised time t; t is clamped to [0, 1].
    float Evaluate(float t) const;
    // EaseFunction form: progress at time / duration (a zero duration reads as the end).
    float operator()(float time, float duration, float overshootOrAmplitude = 0, float period = 0) const;
    EaseFunction AsEase() const;

    // The curve's point at Bezier parameter u (0..1).
    Vec2 PointAt(float u) const;
    Form form() const { return _form; }
    const std::array<Vec2, kSampleSteps + 1>& Samples() const { return _samples; }

private:
    float SolveParameterForX(float x) const;

    float _x1, _y1, _x2, _y2;
    Form _form;
    std::array<Vec2, kSampleSteps + 1> _samples{};
};

}  // namespace engine

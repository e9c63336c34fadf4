#include "engine/tween/CubicBezier.h"

#include <cmath>

namespace engine {
namespace {

// One coordinate of the cubic Bernstein polynomial with end points 0 and 1.
float Bernstein(float u, float c1, float c2) {
    const float v = 1.0f - u;
    return 3.0f * v * v * u * c1 + 3.0f * v * u * u * c2 + u * u * u;
}

float BernsteinDerivative(float u, float c1, float c2) {
    const float v = 1.0f - u;
    return 3.0f * v * v * c1 + 6.0f * v * u * (c2 - c1) + 3.0f * u * u * (1.0f - c2);
}

}  // namespace

CubicBezier::CubicBezier(float x1, float y1, float x2, float y2, Form form)
    : _x1(x1), _y1(y1), _x2(x2), _y2(y2), _form(form) {
    for (int i = 0; i <= kSampleSteps; ++i) {
        _samples[i] = PointAt(static_cast<float>(i) / kSampleSteps);
    }
    _samples[0] = {0, 0};
    _samples[kSampleSteps] = {1, 1};
}

Vec2 CubicBezier::PointAt(float u) const {
    u = Mathf::Clamp01(u);
    return {Bernstein(u, _x1, _x2), Bernstein(u, _y1, _y2)};
}

float CubicBezier::SolveParameterForX(float x) const {
    // Newton from the linear guess; x(u) is monotonic for control x values in [0, 1], and the
    // bisection below catches the curves where Newton stalls on a flat stretch.
    float u = x;
    for (int i = 0; i < 8; ++i) {
        const float err = Bernstein(u, _x1, _x2) - x;
        if (std::fabs(err) < 1e-6f) return u;
        const float d = BernsteinDerivative(u, _x1, _x2);
        if (std::fabs(d) < 1e-6f) break;
        u -= err / d;
        if (u < 0.0f || u > 1.0f) break;
    }
    float lo = 0.0f, hi = 1.0f;
    u = x;
    for (int i = 0; i < 40; ++i) {
        const float v = Bernstein(u, _x1, _x2);
        if (std::fabs(v - x) < 1e-7f) break;
        if (v < x)
            lo = u;
        else
            hi = u;
        u = 0.5f * (lo + hi);
    }
    return u;
}

float CubicBezier::Evaluate(float t) const {
    t = Mathf::Clamp01(t);
    if (_form == Form::Exact) {
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        return Bernstein(SolveParameterForX(t), _y1, _y2);
    }
    // Sampled: the first tabulated point whose x reaches t closes the segment to read from.
    for (int i = 1; i <= kSampleSteps; ++i) {
        const Vec2 b = _samples[i];
        if (b.x >= t) {
            const Vec2 a = _samples[i - 1];
            const float span = b.x - a.x;
            if (span <= 1e-9f) return b.y;
            return a.y + (b.y - a.y) * (t - a.x) / span;
        }
    }
    return 1.0f;
}

float CubicBezier::operator()(float time, float duration, float, float) const {
    return Evaluate(duration > 0.0f ? time / duration : 1.0f);
}

EaseFunction CubicBezier::AsEase() const {
    return [curve = *this](float time, float duration, float, float) { return curve(time, duration); };
}

}  // namespace engine

/*
 * Maps a normalised time to eased progress with one closed formula per standard curve, picked by a
 * switch. The longer families, bounce and elastic, live in helpers that their In, Out and InOut
 * forms share. Time is not clamped on entry, so callers are expected to pass values from 0 to 1.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;

float OutBounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// Elastic curves after Penner: an amplitude below 1 is raised to 1, which keeps the curve's
// end points at 0 and 1.
float Elastic(float t, float amplitude, float period, int kind) {
    // The envelope is still 2^-10 of the amplitude at its faint end, so both ends are returned
    // exactly.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    if (period == 0.0f) period = kind == 2 ? 0.45f : 0.3f;
    float s;
    if (amplitude < 1.0f) {
        amplitude = 1.0f;
        s = period / 4.0f;
    } else {
        // The phase shift makes the sine equal -1/amplitude where the envelope is 1, so the
        // product there is exactly -1. An amplitude of 1 gives a quarter period, the same as the
        // branch above.
        s = period / (2.0f * kPi) * std::asin(1.0f / amplitude);
    }
    if (kind == 0) {
        t -= 1.0f;
        return -(amplitude * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * (2.0f * kPi) / period));
    }
    if (kind == 1) {
        return amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * kPi) / period) + 1.0f;
    }
    // Remaps time to -1..1; both halves give 0.5 at the middle, so they join without a jump.
    t = t * 2.0f - 1.0f;
    if (t < 0.0f) {
        return -0.5f * (amplitude * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * (2.0f * kPi) / period));
    }
    return amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * kPi) / period) * 0.5f + 1.0f;
}

}  // namespace

float EvaluateEase(Ease ease, float t, float overshoot, float period) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine: return std::sin(t * kHalfPi);
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return -t * (t - 2.0f);
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            // Moves the second half to u in -1..0, ending at 1. For t = 0.75, u is -0.5 and the
            // result is 0.5 * -0.125 + 1 = 0.9375.
            const float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u + 1.0f;
        }
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: {
            const float u = t - 1.0f;
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.0f * t * t * t * t;
            const float u = t - 1.0f;
            return 1.0f - 8.0f * u * u * u * u;
        }
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: {
            const float u = t - 1.0f;
            return u * u * u * u * u + 1.0f;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.0f * t * t * t * t * t;
            const float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u * u * u + 1.0f;
        }
        // The power is still about 0.001 at t = 0, so the end point is returned explicitly; the
        // other Expo cases do likewise.
        case Ease::InExpo: return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            if (t < 0.5f) return 0.5f * std::pow(2.0f, 20.0f * t - 10.0f);
            return 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
        // The fmax keeps the square root from turning into NaN when t lands slightly past 1.
        case Ease::InCirc: return 1.0f - std::sqrt(std::fmax(0.0f, 1.0f - t * t));
        case Ease::OutCirc: {
            const float u = t - 1.0f;
            return std::sqrt(std::fmax(0.0f, 1.0f - u * u));
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(std::fmax(0.0f, 1.0f - 4.0f * t * t)));
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (std::sqrt(std::fmax(0.0f, 1.0f - u * u)) + 1.0f);
        }
        case Ease::InElastic: return Elastic(t, overshoot, period, 0);
        case Ease::OutElastic: return Elastic(t, overshoot, period, 1);
        case Ease::InOutElastic: return Elastic(t, overshoot, period, 2);
        // Negative while t is below overshoot / (overshoot + 1), about 0.63 for the default
        // 1.70158; at t = 0.4 it gives about -0.099.
        case Ease::InBack: return t * t * ((overshoot + 1.0f) * t - overshoot);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((overshoot + 1.0f) * u + overshoot) + 1.0f;
        }
        case Ease::InOutBack: {
            const float s = overshoot * 1.525f;
            float u = t * 2.0f;
            // Both halves give 0.5 at t = 0.5 whatever the overshoot, because s cancels out there.
            if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
            u -= 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            // Squeezes a mirrored bounce into the first half and a plain one into the second. At t
            // = 0.25 it is (1 - 0.765625) * 0.5, about 0.117.
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : OutBounce(2.0f * t - 1.0f) * 0.5f + 0.5f;
    }
    // A value outside the enum reads as linear.
    return t;
}

}  // namespace engine

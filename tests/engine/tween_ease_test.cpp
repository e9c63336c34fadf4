// Easing curves: the standard families, our default, keyed curves and both forms of the cubic
// Bezier eases the views were tuned with.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/CubicBezier.h"
#include "engine/tween/Ease.h"

using engine::CubicBezier;
using engine::Ease;
using engine::EvaluateEase;

TEST(TweenEase, StandardCurvesAtKnownPoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InSine, 1.0f / 3.0f, 1.0f - std::cos(3.14159265f / 6)},
        {Ease::OutSine, 1.0f / 3.0f, 0.5f},
        {Ease::InExpo, 0.5f, 1.0f / 32},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        // The Back family dips below 0 with the usual overshoot 1.70158.
        {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease) << " at " << c.t;
    }
}

TEST(TweenEase, EveryCurveRunsFromZeroToOne) {
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(EvaluateEase(static_cast<Ease>(e), 0.0f), 0.0f, 1e-5f) << e;
        EXPECT_NEAR(EvaluateEase(static_cast<Ease>(e), 1.0f), 1.0f, 1e-5f) << e;
    }
    EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
}

TEST(TweenEase, SampledBezierReadsItsTenStepTableLinearly) {
    // CustomEase2 of the card fill: (0, 0) (0.154, 1). Tabulated at u = 0, 0.1, ... 1.
    const CubicBezier curve(0.0f, 0.0f, 0.154f, 1.0f, CubicBezier::Form::Sampled);
    auto bern = [](float u, float c1, float c2) {
        return 3 * (1 - u) * (1 - u) * u * c1 + 3 * (1 - u) * u * u * c2 + u * u * u;
    };
    for (int i = 1; i < 10; ++i) {
        const float u = i / 10.0f;
        const float x = bern(u, 0.0f, 0.154f);
        const float y = bern(u, 0.0f, 1.0f);
        EXPECT_NEAR(curve.Evaluate(x), y, 1e-5f) << "table point " << i;
    }
    // Between two table points the reading is the straight line between them.
    const float x3 = bern(0.3f, 0, 0.154f), y3 = bern(0.3f, 0, 1);
    const float x4 = bern(0.4f, 0, 0.154f), y4 = bern(0.4f, 0, 1);
    EXPECT_NEAR(curve.Evaluate(0.5f * (x3 + x4)), 0.5f * (y3 + y4), 1e-5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(-0.5f), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 1.0f);
}

TEST(TweenEase, ExactBezierSolvesYAtX) {
    struct Case {
        float x1, y1, x2, y2;
    };
    // A few eases of the chat gifts and the card moves.
    const Case cases[] = {
        {0.39f, 0, 1, 1}, {0.226f, 0, 0.724f, 0.57f}, {0.287f, 0.55f, 0.328f, 1}, {0.851f, 0, 0.75f, 1}};
    for (const Case& c : cases) {
        const CubicBezier exact(c.x1, c.y1, c.x2, c.y2, CubicBezier::Form::Exact);
        for (float u : {0.05f, 0.2f, 0.37f, 0.5f, 0.81f, 0.97f}) {
            const engine::Vec2 p = exact.PointAt(u);
            EXPECT_NEAR(exact.Evaluate(p.x), p.y, 2e-4f) << c.x1 << "," << c.y1 << " u=" << u;
        }
    }
    // Symmetric controls put the midpoint on the diagonal in both forms.
    EXPECT_NEAR(CubicBezier(0.25f, 0, 0.75f, 1, CubicBezier::Form::Exact).Evaluate(0.5f), 0.5f, 1e-5f);
    EXPECT_NEAR(CubicBezier(0.25f, 0, 0.75f, 1, CubicBezier::Form::Sampled).Evaluate(0.5f), 0.5f, 1e-5f);
}

TEST(TweenEase, SampledAndExactFormsDifferBetweenTablePoints) {
    const CubicBezier sampled(0.0f, 0.0f, 0.154f, 1.0f, CubicBezier::Form::Sampled);
    const CubicBezier exact(0.0f, 0.0f, 0.154f, 1.0f, CubicBezier::Form::Exact);
    const float between = 0.5f * (sampled.Samples()[1].x + sampled.Samples()[2].x);
    EXPECT_GT(std::fabs(sampled.Evaluate(between) - exact.Evaluate(between)), 1e-3f);
    // As an ease function it reads time / duration.
    EXPECT_FLOAT_EQ(sampled.AsEase()(0.25f, 0.5f, 0, 0), sampled.Evaluate(0.5f));
}

TEST(TweenEase, KeyedCurveFollowsItsTangents) {
    const engine::AnimationCurve flat{{0, 0, 0, 0}, {1, 1, 0, 0}};
    for (float t : {0.1f, 0.25f, 0.5f, 0.9f}) EXPECT_NEAR(flat.Evaluate(t), 3 * t * t - 2 * t * t * t, 1e-5f);
    const engine::AnimationCurve ramp{{0, 0, 1, 1}, {2, 2, 1, 1}};
    EXPECT_NEAR(ramp.Evaluate(0.6f), 0.6f, 1e-5f);
    // Held flat outside the keys.
    EXPECT_FLOAT_EQ(ramp.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(ramp.Evaluate(5.0f), 2.0f);
    EXPECT_NEAR(flat.AsEase()(0.5f, 2.0f, 0, 0), 0.15625f, 1e-5f);
}

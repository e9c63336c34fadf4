// A cubic Bezier easing curve from (0, 0) to (1, 1) sampled into a table: per curve segment one
// type marker and nine (x, y) samples, read back by linear interpolation in x.
#pragma once

#include <vector>

namespace zavik {

class SampledBezierCurve {
public:
    static constexpr float LINEAR = 0;
    static constexpr float STEPPED = 1;
    static constexpr float BEZIER = 2;
    static constexpr int BEZIER_SIZE = 19;

    // Room for frameCount - 1 segments.
    explicit SampledBezierCurve(int frameCount);

    // Samples the segment with control points (cx1, cy1) and (cx2, cy2) at t = 0.1 to 0.9.
    void SetCurve(int frameIndex, float cx1, float cy1, float cx2, float cy2);
    // The eased value at `percent` (clamped to [0, 1]) of a segment.
    float GetCurvePercent(int frameIndex, float percent) const;

    std::vector<float> curves;
};

}  // namespace zavik

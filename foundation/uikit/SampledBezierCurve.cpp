/*
 * Turns cubic easing curves into a flat table and reads eased values back from it. SetCurve fills
 * one segment's block, and GetCurvePercent searches that block for the samples around the given x.
 * The end points (0, 0) and (1, 1) are not stored but supplied by the reader.
 */
#include "foundation/uikit/SampledBezierCurve.h"

#include <algorithm>

namespace zavik {

// Three frames give two segments, 38 floats; one frame or none gives an empty table.
SampledBezierCurve::SampledBezierCurve(int frameCount)
    : curves(static_cast<size_t>(std::max(0, frameCount - 1) * BEZIER_SIZE), 0.f) {}

void SampledBezierCurve::SetCurve(int frameIndex, float cx1, float cy1, float cx2, float cy2) {
    const size_t base = static_cast<size_t>(frameIndex) * BEZIER_SIZE;
    if (frameIndex < 0 || base + BEZIER_SIZE > curves.size()) return;
    // Forward differencing of the cubic per coordinate, step 0.1.
    const float qx = (cx2 - 2 * cx1) * 0.03f, qy = (cy2 - 2 * cy1) * 0.03f;
    // The third difference of a cubic is constant, so additions alone produce the nine samples.
    // Control values 1/3 and 2/3 make it 0 and give even steps of 0.1.
    float dddx = ((cx1 - cx2) * 3 + 1) * 0.006f, dddy = ((cy1 - cy2) * 3 + 1) * 0.006f;
    float ddx = 2 * qx + dddx, ddy = 2 * qy + dddy;
    float dx = 0.3f * cx1 + qx + dddx / 6, dy = 0.3f * cy1 + qy + dddy / 6;
    size_t i = base;
    curves[i++] = BEZIER;
    float x = dx, y = dy;
    for (const size_t end = base + BEZIER_SIZE; i < end; i += 2) {
        curves[i] = x;
        curves[i + 1] = y;
        dx += ddx;
        dy += ddy;
        ddx += dddx;
        ddy += dddy;
        x += dx;
        y += dy;
    }
}

float SampledBezierCurve::GetCurvePercent(int frameIndex, float percent) const {
    percent = std::clamp(percent, 0.f, 1.f);
    const size_t base = static_cast<size_t>(frameIndex) * BEZIER_SIZE;
    if (frameIndex < 0 || base + BEZIER_SIZE > curves.size()) return percent;
    const size_t first = base + 1, end = base + BEZIER_SIZE;
    for (size_t i = first; i < end; i += 2) {
        const float x = curves[i];
        if (x >= percent) {
            // Before the first sample the line starts at (0, 0); the test avoids dividing by zero.
            if (i == first) return x > 0 ? curves[i + 1] * percent / x : curves[i + 1];
            const float prevX = curves[i - 2], prevY = curves[i - 1];
            if (x - prevX <= 0) return curves[i + 1];
            return prevY + (curves[i + 1] - prevY) * (percent - prevX) / (x - prevX);
        }
    }
    const float x = curves[end - 2], y = curves[end - 1];
    if (1 - x <= 0) return 1;
    // Past the ninth sample the line runs to (1, 1): from (0.9, 0.95), percent 0.95 gives 0.975.
    return y + (1 - y) * (percent - x) / (1 - x);
}

}  // namespace zavik

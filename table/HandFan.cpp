/*
 * Computes the fan by stepping cards along a circle, from the highest angle down, then pushing
 * each along its radius by the configured offsets. Position and turn use separate angles, so cards
 * can tilt more than the arc does.
 */
#include "table/HandFan.h"

#include <cmath>

namespace zavik {

std::vector<HandFan::Place> HandFan::Places(int n, bool mainHand, int placingFrom, int hoverIndex) const {
    std::vector<Place> places;
    if (n <= 0) return places;
    places.reserve(static_cast<std::size_t>(n));
    constexpr float deg = engine::Mathf::Deg2Rad;
    const float half = (n - 1) / 2.0f;
    // FanWidth must not exceed twice FanRadius, or asin gives NaN. The defaults give asin(0.25),
    // about 14.48 degrees.
    const float span = std::asin(FanWidth / (2 * FanRadius)) / deg;
    const float turns = RightLookAtAngle + LeftLookAtAngle;
    float angleStep = 0, turnStep = 0, angle0 = FanRotation, turn0 = FanRotation;
    if (n == 1) {
        // One card sits in the middle of the fan; no step is needed (or defined).
    } else if (n >= MinCardsCount) {
        angleStep = span / (n - 1);
        turnStep = turns / (n - 1);
        angle0 = FanRotation + span / 2;
        turn0 = FanRotation + RightLookAtAngle;
    } else {
        // Small hands keep the spacing of a MinCardsCount fan and stay centred: three cards with
        // the defaults step 3.62 degrees, starting at 93.62.
        angleStep = span / (MinCardsCount - 1);
        turnStep = turns / (MinCardsCount - 1);
        angle0 = FanRotation + half * angleStep;
        turn0 = FanRotation + half * turnStep;
    }
    // Shifts the circle so that a full fan's end cards lie level with the local origin; by default
    // the middle rises about 11 units.
    const float centreDistance = -FanRadius * std::cos(span / 2 * deg);
    const engine::Vec2 centre(std::cos(FanRotation * deg) * centreDistance,
                              std::sin(FanRotation * deg) * centreDistance);
    for (int i = 0; i < n; ++i) {
        const float theta = angle0 - i * angleStep;
        float phi = turn0 - i * turnStep;
        const engine::Vec2 arc(FanRadius * std::cos(theta * deg), FanRadius * std::sin(theta * deg));
        const float length = arc.Magnitude();
        const engine::Vec2 unit = length > 0.00001f ? arc / length : engine::Vec2(0, 0);
        // Zero at both ends and full in the middle: five cards get 0, 0.5, 1, 0.5 and 0 of the
        // offset.
        const float protrusion = n < 2 ? 0 : (half - std::fabs(half - i)) / half * ProtuberantOffset;
        float placing = 0, ladder = 0;
        // placingFrom must be at least 2, because one card would divide by zero here.
        if (n >= placingFrom) {
            placing = RightPlacingOffset + (LeftPlacingOffset - RightPlacingOffset) * i / (n - 1);
            ladder = LadderOffset * i / (n - 1) / n;
        }
        if (n >= 4 && i != n - 1) phi += LadderLookAtAngle * i / (n - 1) / n;
        engine::Vec2 xy = centre + arc + unit * (protrusion + placing + ladder);
        if (i == hoverIndex) xy += unit * 40.0f;
        Place place;
        place.Position = engine::Vec3(xy.x, xy.y, -5.0f * i);
        place.Rotation = mainHand ? engine::Vec3(0, 180, 90 - phi) : engine::Vec3(0, 0, phi + 90);
        places.push_back(place);
    }
    return places;
}

}  // namespace zavik

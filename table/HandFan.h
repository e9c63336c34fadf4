// The fan a hand lays its cards out in: where each of n cards sits and how it is turned. Shared
// by the seat's Hand and its preview twin HandLocator, which differ only in where the placing and
// ladder offsets start to apply.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace zavik {

struct HandFan {
    int MinCardsCount = 5;
    float FanRotation = 90;
    float FanWidth = 700;
    float FanRadius = 1400;
    float LadderOffset = -10;
    float LadderLookAtAngle = 0;
    float RightPlacingOffset = 0;
    float LeftPlacingOffset = 0;
    float RightLookAtAngle = 30;
    float LeftLookAtAngle = 30;
    float ProtuberantOffset = 0;

    struct Place {
        engine::Vec3 Position;  // local to the hand's cards container
        engine::Vec3 Rotation;  // Euler degrees
    };

    // The places of n cards in list order. `placingFrom` is the card count from which the placing
    // and ladder offsets apply; `hoverIndex` (or -1) raises that card 40 units along its radius.
    // One card is always its own case, whatever MinCardsCount says.
    std::vector<Place> Places(int n, bool mainHand, int placingFrom, int hoverIndex) const;
};

}  // namespace zavik

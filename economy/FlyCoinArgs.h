// One request to fly currency sprites: where they fly (the rectangles and the positions the
// spawner works out from them), how big and fast, and which currency. Copied on every hand-over;
// Length, LengthRange, Width and UseSourceParent travel with the request but steer nothing.
#pragma once

#include "economy/records/VirtualCurrency.h"
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Ref.h"

namespace zavik {

struct FlyCoinArgs {
    engine::Ref<engine::RectTransform> RootRect;
    engine::Ref<engine::RectTransform> SourceRect;
    engine::Ref<engine::RectTransform> DestinationRect;
    engine::Vec3 SourcePos{};
    engine::Vec3 DestinationPos{};
    float Length = 0;
    float LengthRange = 0;
    float Width = 0;
    float TimeScale = 1;
    float Scale = 1;
    bool UseSourceParent = false;
    VirtualCurrency Currency = VirtualCurrency::coins;
    float Delay = 0;
};

}  // namespace zavik

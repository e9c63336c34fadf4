// What the other-player profile popup opens with: whose profile, and the rectangle on screen it
// grows from (a seat's avatar frame, say); the rectangle may be gone by the time it is read.
#pragma once

#include <string>
#include <utility>

#include "engine/core/RectTransform.h"
#include "engine/core/Ref.h"

namespace zavik {

struct ProfileOtherPopupArgs {
    ProfileOtherPopupArgs() = default;
    ProfileOtherPopupArgs(std::string userId, engine::RectTransform* startRect)
        : UserId(std::move(userId)), StartRect(startRect) {}

    std::string UserId;
    engine::Ref<engine::RectTransform> StartRect;
};

}  // namespace zavik

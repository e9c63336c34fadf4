// The create control of the free-rooms tab: it opens the create sheet while the user plays at
// most one free game, and otherwise warns that they are already in games.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace zavik {

class CreateRoomAnimation;
class WarningPopupAnim;

class FreeCurrentState : public engine::Behaviour {
public:
    // More free games than this and no room may be created or joined.
    static constexpr int kMaxFreeGames = 1;

    engine::Ref<zavik::CreateRoomAnimation> CreateRoomAnimation;
    engine::Ref<WarningPopupAnim> AlreadyInGamePopup;

    void OnClickCreate();
};

}  // namespace zavik

#pragma once
// The room-creation sheet's last choices, kept in the preferences under "ui state"/"create room".
// Encoded and read like the rating tab's state.
#include "engine/json/Json.h"

namespace zavik {

struct CreateRoomControllerState {
    CreateRoomControllerState() = default;
    explicit CreateRoomControllerState(const engine::JsonNode& node);

    engine::JsonNode Encode() const;

    int BetSliderValue = 0;
    int RoomSizeValue = 2;
    bool Perevodnoy = true;
    int Podkidnoy = 1;
};

}  // namespace zavik

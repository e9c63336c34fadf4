#pragma once
// The room-joining filter, kept in the preferences under "ui state"/"join room". The two lists
// are written as arrays of "True"/"False" texts; reading builds each list as long as its array.
#include <vector>

#include "engine/json/Json.h"

namespace zavik {

struct JoinRoomControllerState {
    JoinRoomControllerState() = default;
    explicit JoinRoomControllerState(const engine::JsonNode& node);

    engine::JsonNode Encode() const;

    int BetMinValue = 0;
    int BetMaxValue = 5;
    std::vector<bool> RoomSizeValues = std::vector<bool>(6, true);
    bool Perevodnoy = true;
    std::vector<bool> Podkidnoy = std::vector<bool>(3, true);
};

}  // namespace zavik

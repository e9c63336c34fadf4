#pragma once
// The single-player tab's last choices, kept in the preferences under "ui state"/"single panel".
// Encoded and read like the rating tab's state.
#include "engine/json/Json.h"

namespace zavik {

struct SinglePlayerPanelState {
    SinglePlayerPanelState() = default;
    explicit SinglePlayerPanelState(const engine::JsonNode& node);

    engine::JsonNode Encode() const;

    int RoomSizeValue = 2;
    bool Perevodnoy = true;
    int Podkidnoy = 1;
    int BotsLevelValue = 0;
};

}  // namespace zavik

#pragma once
// The rating tab's last choices, kept in the preferences under "ui state"/"rating panel". Written
// with every value as text (the flag as "true"/"false"); read leniently, a missing key giving 0
// or false. A new record holds the tab's defaults.
#include "engine/json/Json.h"

namespace zavik {

struct RatingGamePanelState {
    RatingGamePanelState() = default;
    explicit RatingGamePanelState(const engine::JsonNode& node);

    engine::JsonNode Encode() const;

    int BetValue = 0;
    int RoomSizeValue = 2;
    bool Perevodnoy = true;
    int Podkidnoy = 1;
};

}  // namespace zavik

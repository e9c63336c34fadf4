/*
 * Builds the JSON body of a game search from lists of allowed values and the bet limits.
 */
#include "backend/records/GameFilterParams.h"

#include "engine/json/Json.h"

namespace zavik {

std::string GameFilterParams::ToFilterGamesParams() const {
    engine::JsonNode body = engine::JsonNode::MakeObject();
    const std::pair<const char*, const std::vector<int>*> lists[] = {
        {"perevodnoy", &Perevodnoy}, {"podkidnoy", &Podkidnoy}, {"stepbystep", &StepByStep},
        {"room_size", &RoomSize},    {"deck_size", &DeckSize},  {"private", &Private},
    };
    for (const auto& [key, values] : lists) {
        // An empty list sends no key at all instead of an empty array, whereas RoomSize {2, 4}
        // gives "room_size":[2,4].
        if (values->empty()) continue;
        engine::JsonNode array = engine::JsonNode::MakeArray();
        for (int v : *values) array.Add(engine::JsonNode::MakeInt(v));
        body.Set(key, array);
    }
    // The bets are written unconditionally, so untouched ones go out as 0.
    body.Set("chips_bet_min", ChipsMinBet);
    body.Set("chips_bet_max", ChipsMaxBet);
    body.Set("coins_bet", CoinsBet);
    return body.ToString();
}

}  // namespace zavik

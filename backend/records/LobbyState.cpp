/*
 * Reads lobby counters and an optional map position from JSON nodes; the presence difference is
 * computed here from two counts.
 */
#include "backend/records/LobbyState.h"

namespace zavik {

GeoData::GeoData(const engine::JsonNode& node) {
    const engine::JsonNode nested = node["geodata"];
    for (const engine::JsonNode& source : {nested, node}) {
        // A missing member leaves the value of the earlier pass, or 0 after both.
        if (!source["latitude"].IsAbsent()) Latitude = source["latitude"].AsFloat();
        if (!source["longitude"].IsAbsent()) Longitude = source["longitude"].AsFloat();
    }
}

LobbyState::LobbyState(const engine::JsonNode& node)
    : UsersCount(node["users_count"].AsInt()),
      RoomsCount(node["game_mode_1_count"].AsInt()),
      OpenRoomsCount(node["game_mode_1_open_rooms_count"].AsInt()) {
    // The test keeps an unknown position distinct from one at 0, 0.
    if (!node["geodata"].IsAbsent()) GeoData = zavik::GeoData(node["geodata"]);
}

LobbyPresenceDiff::LobbyPresenceDiff(const engine::JsonNode& node)
    : UsersCountDiff(node["joins"]["users"]["count"].AsInt() - node["leaves"]["users"]["count"].AsInt()) {}

}  // namespace zavik

#pragma once
// Lobby counters: the lobby state with its map position, and the presence difference.
#include <optional>

#include "engine/json/Json.h"

namespace zavik {

struct GeoData {
    GeoData() = default;
    // A nested "geodata" object is read first; the node's own latitude and longitude win.
    explicit GeoData(const engine::JsonNode& node);

    float Latitude = 0;
    float Longitude = 0;
};

struct LobbyState {
    LobbyState() = default;
    explicit LobbyState(const engine::JsonNode& node);

    std::optional<zavik::GeoData> GeoData;  // none when "geodata" is missing
    int UsersCount = 0;
    int RoomsCount = 0;
    int OpenRoomsCount = 0;
};

struct LobbyPresenceDiff {
    LobbyPresenceDiff() = default;
    explicit LobbyPresenceDiff(const engine::JsonNode& node);

    int UsersCountDiff = 0;  // joined minus left
};

}  // namespace zavik

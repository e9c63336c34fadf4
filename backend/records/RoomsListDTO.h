#pragma once
// Room lists: the open free rooms of the rooms channel, and the lobby's game list.
#include <vector>

#include "backend/records/GameData.h"

namespace zavik {

// The "rooms:list" payload.
class SearchRoomsListDTO {
public:
    SearchRoomsListDTO() = default;
    explicit SearchRoomsListDTO(const engine::JsonNode& node);

    std::vector<GameData> OpenRooms;
    int RoomsCount = 0;
    int OpenRoomsCount = 0;
};

// The games of a "games:list" payload, read from the array itself.
class RoomsListDTO {
public:
    RoomsListDTO() = default;
    explicit RoomsListDTO(const engine::JsonNode& array);

    std::vector<GameData> Games;
};

}  // namespace zavik

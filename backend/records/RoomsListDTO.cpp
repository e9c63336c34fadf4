/*
 * Builds both room lists from JSON, one GameData per array child. The search list's counts are
 * separate members of the payload, not the length of OpenRooms.
 */
#include "backend/records/RoomsListDTO.h"

#include "backend/records/RecordJson.h"

namespace zavik {

SearchRoomsListDTO::SearchRoomsListDTO(const engine::JsonNode& node)
    : OpenRooms(recordjson::ListOf<GameData>(node["game_mode_1_open_rooms"])),
      RoomsCount(node["game_mode_1_count"].AsInt()),
      OpenRoomsCount(node["game_mode_1_open_rooms_count"].AsInt()) {}

RoomsListDTO::RoomsListDTO(const engine::JsonNode& array) : Games(recordjson::ListOf<GameData>(array)) {}

}  // namespace zavik

/*
 * Fills a room record from a lobby node, writes the request that creates a room, and tests a
 * room's rules, bet and players. Parse overwrites the fields it reads and rebuilds the seats, so
 * one object can take successive nodes. It leaves the passcode and skin names alone; those go only
 * into the request.
 */
#include "backend/records/GameData.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace zavik {

void GameData::Parse(const engine::JsonNode& node) {
    const engine::JsonNode id = node["id"];
    // Only an absent id leaves GameId unset; a present but empty one is stored as an empty string.
    GameId = id.IsAbsent() ? std::nullopt : std::optional<std::string>(id.AsText());
    GamePhase = node["game_phase"].AsInt();
    RoomSize = node["room_size"].AsInt();
    DeckSize = node["deck_size"].AsInt();
    Perevodnoy = node["perevodnoy"].AsBool();
    Podkidnoy = node["podkidnoy"].AsInt();
    StepByStep = node["stepbystep"].AsBool();
    ChipsBet = node["chips_bet"].AsInt();
    CoinsBet = node["coins_bet"].AsInt();
    GameMode = engine::EnumFromInt(node["gamemode"].AsInt(), kGameModeNames, GameMode::Rating);
    SearchMin = node["search_min"].AsInt();
    SearchMax = node["search_max"].AsInt();
    Private = node["private"].AsBool();
    // Seats from an earlier Parse must go first, or TryAdd would keep the old player at a position
    // that is taken again.
    PositionPlayer.clear();
    const engine::JsonNode players = node["players"];
    for (int i = 0; i < players.Count(); ++i) {
        const engine::JsonNode p = players[i];
        const int position = p["position"].AsInt();
        if (!PositionPlayer.TryAdd(position, PlayerData(p)))
            engine::Log::Warning("GameData: two players at position " + std::to_string(position) + " of game " +
                                 GameId.value_or("") + "; the first is kept");
    }
}

std::string GameData::ToCreateFreeGameParams() const {
    engine::JsonNode body = engine::JsonNode::MakeObject();
    body.Set("room_size", RoomSize);
    body.Set("deck_size", DeckSize);
    // The two flags go out as 1 or 0, while Podkidnoy is already a number and is sent as it
    // stands.
    body.Set("perevodnoy", Perevodnoy ? 1 : 0);
    body.Set("podkidnoy", Podkidnoy);
    body.Set("stepbystep", StepByStep ? 1 : 0);
    body.Set("chips_bet", ChipsBet);
    body.Set("coins_bet", CoinsBet);
    body.Set("passcode", std::string_view(Passcode));
    body.Set("skin_table", std::string_view(SkinTable));
    body.Set("skin_deck", std::string_view(SkinDeck));
    body.Set("skin_card_back", std::string_view(SkinCardBack));
    return body.ToString();
}

// An empty list matches no room, here and in FilterRoomSize; it does not mean that every value is
// allowed.
bool GameData::FilterPodkidnoy(const std::vector<int>& modes) const {
    return std::find(modes.begin(), modes.end(), Podkidnoy) != modes.end();
}

bool GameData::FilterRoomSize(const std::vector<int>& sizes) const {
    return std::find(sizes.begin(), sizes.end(), RoomSize) != sizes.end();
}

bool GameData::FilterChipsBet(int min, int max) const {
    // With min 100 and max 500, bets of 100 and 500 pass and 501 does not; a min above max lets
    // nothing through.
    return min <= ChipsBet && ChipsBet <= max;
}

bool GameData::ContainsPlayer(std::string_view userId) const {
    for (const auto& [seat, player] : PositionPlayer)
        if (player.Id == userId) return true;
    return false;
}

}  // namespace zavik

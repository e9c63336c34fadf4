#pragma once
// A room or game as the lobby lists it, and the room-creation request.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"
#include "rules/records/GameMode.h"
#include "rules/records/PlayerData.h"
#include "rules/records/SeatMap.h"

namespace zavik {

class GameData {
public:
    GameData() = default;
    explicit GameData(const engine::JsonNode& node) { Parse(node); }

    // Reads every member. Two players on one seat cannot both be kept: the first stays and the
    // fault is logged.
    void Parse(const engine::JsonNode& node);

    // The body of a room-creation request.
    std::string ToCreateFreeGameParams() const;
    bool FilterPodkidnoy(const std::vector<int>& modes) const;
    bool FilterRoomSize(const std::vector<int>& sizes) const;
    // Both bounds included.
    bool FilterChipsBet(int min, int max) const;
    bool ContainsPlayer(std::string_view userId) const;

    std::optional<std::string> GameId;  // unset when the member is missing
    int GamePhase = 0;
    int RoomSize = 0;
    int DeckSize = 0;
    bool Perevodnoy = false;
    int Podkidnoy = 0;
    bool StepByStep = false;
    int ChipsBet = 0;
    int CoinsBet = 0;
    zavik::GameMode GameMode = GameMode::Rating;
    int SearchMin = 0;
    int SearchMax = 0;
    bool Private = false;
    SeatMap<PlayerData> PositionPlayer;
    // Written only, into the creation request.
    std::string Passcode;
    std::string SkinTable;
    std::string SkinDeck;
    std::string SkinCardBack;
};

}  // namespace zavik

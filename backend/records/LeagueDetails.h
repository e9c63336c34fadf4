#pragma once
// League bounds with their divisions, and the ladder of all leagues.
#include <vector>

#include "engine/json/Json.h"

namespace zavik {

struct DivisionDetails {
    DivisionDetails() = default;
    explicit DivisionDetails(const engine::JsonNode& node);

    int Min = 0;
    int Max = 0;
    int Index = 0;
};

struct LeagueDetails {
    LeagueDetails() = default;
    explicit LeagueDetails(const engine::JsonNode& node);

    int Min = 0;
    int Max = 0;
    int Fixed = 0;
    std::vector<DivisionDetails> Divisions;
};

struct LadderDetails {
    LadderDetails() = default;
    explicit LadderDetails(const engine::JsonNode& node);

    std::vector<LeagueDetails> Leagues;
};

}  // namespace zavik

#pragma once
// The tops: time-limited tops with their rewards, and the ladder top.
#include <string>
#include <string_view>
#include <vector>

#include "backend/records/ParseHelper.h"
#include "backend/records/UserRating.h"

namespace zavik {

class TemporaryTopDTO {
public:
    TemporaryTopDTO() = default;
    explicit TemporaryTopDTO(const engine::JsonNode& node);

    DateTime StartedAt{};
    DateTime FinishedAt{};
    int Score = 0;
    int Rank = 0;
    bool Completed = false;
    std::vector<std::string> RewardIds;
    // Each profile's Rank is its place, from 1.
    std::vector<UserRating> UserList;
    std::vector<int> ScoreList;
};

class LadderTopDTO {
public:
    LadderTopDTO() = default;
    // Read from the "ladder_top" array itself.
    explicit LadderTopDTO(const engine::JsonNode& array);

    std::vector<UserRating> UserList;
};

class TopListDTO {
public:
    TopListDTO() = default;
    explicit TopListDTO(std::string_view text);

    std::vector<TemporaryTopDTO> TemporaryTops;
    LadderTopDTO LadderTop;
};

// Profiles sent as JSON strings, each holding a whole user object; Rank = index + 1.
std::vector<UserRating> ReadRankedProfiles(const engine::JsonNode& array);

}  // namespace zavik

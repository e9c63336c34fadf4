#pragma once
// The rating history of a profile: one snapshot per period.
#include <vector>

#include "backend/records/ParseHelper.h"
#include "engine/json/Json.h"

namespace zavik {

struct RatingSnapshot {
    RatingSnapshot() = default;
    explicit RatingSnapshot(const engine::JsonNode& node);

    int Rating = 0;
    int WinCount = 0;
    int LooseCount = 0;
    // Share of games won, in floating point: a snapshot without games has no share (NaN).
    float Power = 0;
    DateTime InsertedAt{};
};

class RatingHistory {
public:
    RatingHistory() = default;
    explicit RatingHistory(std::string_view text);

    // The snapshots with at least one game, oldest first.
    std::vector<RatingSnapshot> GetAdaptedHistory() const;

    std::vector<RatingSnapshot> RatingSnapshots;
    engine::JsonNode _node;
};

}  // namespace zavik

#pragma once
// One seat's result: its place (1 is best, the loser's is the room size) and its rewards. Read
// from the value under the seat's key of "podium"; the seat number is the key.

#include "rules/records/ScoreDetail.h"
#include "rules/records/SourceJson.h"

#include <vector>

namespace zavik {

struct PodiumElement {
    int Position = 0;  // the seat
    int Place = 0;
    int RewardCoins = 0;
    int RewardChips = 0;
    int RatingDiff = 0;
    bool IsGameProtected = false;  // "protected"
    bool Promo = false;
    bool Deflation = false;
    std::string Protector;  // "sourcex"
    bool Win = false;
    std::vector<ScoreDetail> Detailing;
    SourceJson Source;

    PodiumElement() = default;
    PodiumElement(int position, int place) : Position(position), Place(place) {}
    PodiumElement(const engine::JsonNode& node, int position);

    engine::JsonNode ToJson() const;

    bool operator==(const PodiumElement&) const = default;
};

}  // namespace zavik

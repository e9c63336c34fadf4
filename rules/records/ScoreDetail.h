#pragma once
// One line of a seat's reward breakdown (a booster, a protection, the base reward). A value record.

#include "rules/records/SourceJson.h"

#include <string>

namespace zavik {

struct ScoreDetail {
    std::string SourceX;  // "sourcex": for a booster line the booster's code name
    std::string Source;   // "source": "booster" for a booster line
    int Rating = 0;       // "raiting"
    bool Protected = false;
    bool Promo = false;
    bool Deflation = false;
    int Coins = 0;
    int Chips = 0;
    SourceJson SourceObject;

    ScoreDetail() = default;
    explicit ScoreDetail(const engine::JsonNode& node);

    engine::JsonNode ToJson() const;

    bool operator==(const ScoreDetail&) const = default;
};

}  // namespace zavik

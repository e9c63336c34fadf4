#pragma once
// The promotion and relegation series of a profile, read from the profile object itself.
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace zavik {

class PromoParams {
public:
    PromoParams() = default;
    explicit PromoParams(const engine::JsonNode& node);

    // The games of the series won so far.
    int PromoWins() const;
    std::string ToString() const { return _node.ToString(); }

    int PromoSize = 0;
    bool PromoGame = false;
    // Newest game first: the last element of "promo_history" is the first entry.
    std::vector<bool> PromoHistory;
    int PromoWinCount = 0;
    int PromoLoseCount = 0;
    int DeflationSize = 0;
    bool DeflationGame = false;
    int DeflationSeries = 0;
    engine::JsonNode _node;
};

}  // namespace zavik

#pragma once
// The advert-reward state: balances, what one advert pays, and how many adverts are left. Read
// from the reply's "data" object, which is also its text form.
#include <string>
#include <string_view>

#include "backend/records/ParseHelper.h"
#include "engine/json/Json.h"

namespace zavik {

class AdsRewardDTO {
public:
    AdsRewardDTO() = default;
    explicit AdsRewardDTO(std::string_view text);

    std::string ToString() const { return _json.ToString(); }

    int Coins = 0;
    int Chips = 0;
    int CoinsDiff = 0;
    int ChipsDiff = 0;
    int AdsRewardValueCoins = 0;
    int AdsRewardValueChips = 0;
    int AdsRewardRecharge = 0;  // hours
    // The earliest date when the reply has no "data"; a missing member gives the fallback date.
    DateTime AdsRewardLast = DateTime::min();
    int AdsRewardCounter = 0;
    engine::JsonNode _json;
};

}  // namespace zavik

/*
 * Reads the advert-reward state from a reply and keeps the parsed "data" node, which ToString
 * writes out again.
 */
#include "economy/records/AdsRewardDTO.h"

#include "backend/records/RecordJson.h"

namespace zavik {

AdsRewardDTO::AdsRewardDTO(std::string_view text) {
    _json = engine::JsonNode::ParseOrEmpty(text)["data"];
    // Stopping here keeps the default values, so the counter is zero and no advert is offered.
    if (_json.IsAbsent()) return;
    Coins = _json["coins"].AsInt();
    Chips = _json["chips"].AsInt();
    CoinsDiff = _json["coins_diff"].AsInt();
    ChipsDiff = _json["chips_diff"].AsInt();
    AdsRewardValueCoins = _json["ads_reward_value_coins"].AsInt();
    AdsRewardValueChips = _json["ads_reward_value_chips"].AsInt();
    AdsRewardRecharge = _json["ads_reward_recharge"].AsInt();
    AdsRewardLast = recordjson::DateOf(_json["ads_reward_last"]);
    AdsRewardCounter = _json["ads_reward_counter"].AsInt();
}

}  // namespace zavik

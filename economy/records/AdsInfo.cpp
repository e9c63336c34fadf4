/*
 * Reads the banner rules from the top level of the reply text, with no wrapping object, unlike the
 * advert-reward record.
 */
#include "economy/records/AdsInfo.h"

#include "engine/json/Json.h"

namespace zavik {

AdsInfo::AdsInfo(std::string_view text) {
    const engine::JsonNode n = engine::JsonNode::ParseOrEmpty(text);
    UserHasPayments = n["user_has_payments"].AsBool();
    UsersGamesCount = n["user_games_count"].AsInt();
    BannerMinGamesCount = n["banner_min_games_count"].AsInt();
    BannerEnabled = n["banner_enabled"].AsBool();
}

}  // namespace zavik

/*
 * Reads profile gifts and the gift-purchase parameters. Both reply classes take ownership of the
 * text first and parse their own copy, so ToString returns the reply exactly as it came.
 */
#include "backend/records/ProfileGift.h"

#include <algorithm>

#include "backend/records/RecordJson.h"

namespace zavik {

ProfileGift::ProfileGift(const engine::JsonNode& node)
    : Id(node["id"].AsText()),
      UserId(node["user_id"].AsText()),
      GiftId(node["gift_id"].AsText()),
      SenderId(node["sender_id"].AsText()),
      ExpiresOn(recordjson::DateOf(node["expires_on"])),
      InsertedAt(recordjson::DateOf(node["inserted_at"])),
      Count(node["count"].AsInt()),
      Private(node["private"].AsBool()),
      Anon(node["anon"].AsBool()) {}

UserProfileGiftsDTO::UserProfileGiftsDTO(std::string text) : _raw(std::move(text)) {
    // Parses _raw and not text, which has been moved from by now.
    const engine::JsonNode doc = engine::JsonNode::ParseOrEmpty(_raw);
    UserGifts = recordjson::ListOf<ProfileGift>(doc["data"]);
    // Gifts with equal dates keep the reply's order. A gift whose insertion date is missing or
    // malformed carries the 2019 fallback date and so sorts behind later ones.
    std::stable_sort(UserGifts.begin(), UserGifts.end(),
                     [](const ProfileGift& a, const ProfileGift& b) { return a.InsertedAt > b.InsertedAt; });
}

ProfileGiftsParams::ProfileGiftsParams(std::string text) : _raw(std::move(text)) {
    // As above, the moved-from parameter must not be read here.
    const engine::JsonNode doc = engine::JsonNode::ParseOrEmpty(_raw);
    min_count_coins = doc["min_count_coins"].AsInt();
    max_count_coins = doc["max_count_coins"].AsInt();
    min_count_chips = doc["min_count_chips"].AsInt();
    max_count_chips = doc["max_count_chips"].AsInt();
    min_count_gems = doc["min_count_gems"].AsInt();
    max_count_gems = doc["max_count_gems"].AsInt();
    border_1 = doc["border_1"].AsInt();
    border_2 = doc["border_2"].AsInt();
    coeff_1 = doc["coeff_1"].AsInt();
    coeff_2 = doc["coeff_2"].AsInt();
    coeff_3 = doc["coeff_3"].AsInt();
}

}  // namespace zavik

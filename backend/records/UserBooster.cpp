/*
 * Reads boosters from JSON: the list constructor parses the reply text and passes its "data"
 * member to ListOf, which yields the UserBooster records.
 */
#include "backend/records/UserBooster.h"

#include "backend/records/RecordJson.h"

namespace zavik {

UserBooster::UserBooster(const engine::JsonNode& node)
    : Active(node["active"].AsInt()),
      Size(node["size"].AsInt()),
      EndDate(recordjson::DateOf(node["end_date"])),
      BoosterId(node["booster_id"].AsText()) {}

UserBoostersDTO::UserBoostersDTO(std::string_view text)
    : List(recordjson::ListOf<UserBooster>(engine::JsonNode::ParseOrEmpty(text)["data"])) {}

}  // namespace zavik

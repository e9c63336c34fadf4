/*
 * Reads a cup's id as text and its obtained time as a date.
 */
#include "backend/records/UserCup.h"

#include "backend/records/RecordJson.h"

namespace zavik {

UserCup::UserCup(const engine::JsonNode& node)
    : CupId(node["cup_id"].AsText()), ObtainedAt(recordjson::DateOf(node["obtained_at"])) {}

}  // namespace zavik

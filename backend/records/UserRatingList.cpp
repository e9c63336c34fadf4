/*
 * Both classes read profiles from a "data" array through ListOf; UsersList parses text first,
 * UserRatingList takes a parsed node.
 */
#include "backend/records/UserRatingList.h"

#include "backend/records/RecordJson.h"

namespace zavik {

UserRatingList::UserRatingList(const engine::JsonNode& node) : List(recordjson::ListOf<UserRating>(node["data"])) {}

UsersList::UsersList(std::string_view text)
    : Users(recordjson::ListOf<UserRating>(engine::JsonNode::ParseOrEmpty(text)["data"])) {}

}  // namespace zavik

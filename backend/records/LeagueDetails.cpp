/*
 * Builds a whole ladder top down from one JSON object: constructing LadderDetails constructs a
 * league per child of "leagues", and each league constructs a division per child of "divisions",
 * with both lists in the reply's order.
 */
#include "backend/records/LeagueDetails.h"

#include "backend/records/RecordJson.h"

namespace zavik {

DivisionDetails::DivisionDetails(const engine::JsonNode& node)
    : Min(node["min"].AsInt()), Max(node["max"].AsInt()), Index(node["index"].AsInt()) {}

LeagueDetails::LeagueDetails(const engine::JsonNode& node)
    : Divisions(recordjson::ListOf<DivisionDetails>(node["divisions"])) {
    Fixed = node["fixed"].AsInt();
    Min = node["min"].AsInt();
    Max = node["max"].AsInt();
}

LadderDetails::LadderDetails(const engine::JsonNode& node)
    : Leagues(recordjson::ListOf<LeagueDetails>(node["leagues"])) {}

}  // namespace zavik

/*
 * Parses the city reply, keeping its text in _raw and its visible cities in List.
 */
#include "backend/records/Cities.h"

#include "backend/records/RecordJson.h"
#include "backend/records/RecordTerms.h"

namespace zavik {

City::City(const engine::JsonNode& n)
    : Id(n["id"].AsText()),
      CoinsBet(n["coins_bet"].AsInt()),
      Scale(n["scale"].AsInt()),
      MinLeague(n["min_league"].AsInt()),
      Priority(n["priority"].AsInt()),
      Hidden(n["hidden"].AsBool()),
      Enabled(n["enabled"].AsBool()) {}

std::string City::GetLocName() const {
    // With Id "3" the term is "Cities/city_3"; it goes through Get, unlike achievement and phrase
    // texts, which use GetFixed.
    return RecordTerms::Get("Cities/city_" + Id);
}

Cities::Cities(std::string text) : _raw(std::move(text)) {
    List = recordjson::VisibleByPriority<City>(engine::JsonNode::ParseOrEmpty(_raw)["data"]);
}

}  // namespace zavik

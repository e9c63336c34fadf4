#include "backend/records/Cities.h"

#include <algorithm>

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

std::string City::GetLocName() const { return RecordTerms::Get("Cities/city_" + Id); }

Cities::Cities(std::string text) : _raw(std::move(text)) {
    const engine::JsonNode data = engine::JsonNode::ParseOrEmpty(_raw)["data"];
    for (int i = 0; i < data.Count(); ++i) {
        City city(data[i]);
        if (!city.Hidden) List.push_back(std::move(city));
    }
    std::stable_sort(List.begin(), List.end(), [](const City& a, const City& b) { return a.Priority < b.Priority; });
}

}  // namespace zavik

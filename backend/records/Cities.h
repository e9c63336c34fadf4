#pragma once
// The stake levels of the rating game ("rating/cities"), visible ones by priority.
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace zavik {

class City {
public:
    City() = default;
    explicit City(const engine::JsonNode& node);

    // The localised term "Cities/city_<Id>".
    std::string GetLocName() const;

    std::string Id;
    int CoinsBet = 0;
    int Scale = 0;
    int MinLeague = 0;
    int Priority = 0;
    bool Hidden = false;
    bool Enabled = false;
};

class Cities {
public:
    Cities() = default;
    explicit Cities(std::string text);

    const std::string& ToString() const { return _raw; }

    std::vector<City> List;
    std::string _raw;
};

}  // namespace zavik

#pragma once
// The middle of each country the lobby's world map knows, in degrees: where the local server
// places a player who comes online, and the dim dots the map draws for every one of them.

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace zavik {

struct CountryCentre {
    std::string_view Country;  // ISO 3166 two-letter code
    double Latitude = 0;
    double Longitude = 0;
};

// Every known country, in a fixed order.
const std::vector<CountryCentre>& CountryCentres();
// The centre of `country` as (latitude, longitude); none for a country the table does not hold.
std::optional<std::pair<double, double>> FindCountryCentre(std::string_view country);

}  // namespace zavik

/*
 * Keeps a fixed table of country positions in degrees and finds one by scanning it from the front.
 */
#include "menu/records/CountryCentres.h"

namespace zavik {

const std::vector<CountryCentre>& CountryCentres() {
    static const std::vector<CountryCentre> centres = {
        {"DE", 51.2, 10.4}, {"RU", 55.8, 37.6},  {"PL", 52.1, 19.4},  {"TR", 39.0, 35.2},
        {"IL", 31.4, 35.0}, {"KR", 36.5, 127.9}, {"JP", 36.2, 138.3}, {"IN", 22.4, 79.0},
        {"SA", 24.0, 45.0}, {"AE", 24.4, 54.4},  {"GB", 54.0, -2.0},  {"US", 39.8, -98.6},
        {"FR", 46.6, 2.4},  {"UA", 49.0, 31.4},  {"KZ", 48.0, 67.0},  {"BY", 53.7, 28.0},
    };
    return centres;
}

std::optional<std::pair<double, double>> FindCountryCentre(std::string_view country) {
    // Codes are compared exactly, case included: "DE" gives 51.2 and 10.4, while "de" runs through
    // the whole table and gives none.
    for (const CountryCentre& centre : CountryCentres())
        if (centre.Country == country) return std::pair{centre.Latitude, centre.Longitude};
    return std::nullopt;
}

}  // namespace zavik

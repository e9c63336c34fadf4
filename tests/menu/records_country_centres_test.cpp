// The country centres the server places players at and the map draws its dots for.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "menu/records/CountryCentres.h"

namespace zavik::test {
namespace {

// Checks the lookup of a country's centre and the full list of centres. One test asks
// FindCountryCentre for listed and unlisted codes, the other walks CountryCentres for duplicates,
// out-of-range coordinates and a changed size.
TEST(CountryCentresTest, KnownCountriesHaveTheirCentreAndOthersNone) {
    struct Case {
        const char* country;
        bool known;
        double latitude, longitude;
    };
    const Case cases[] = {
        {"DE", true, 51.2, 10.4}, {"US", true, 39.8, -98.6}, {"JP", true, 36.2, 138.3},
        {"de", false, 0, 0},      {"", false, 0, 0},         {"XX", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        const auto centre = FindCountryCentre(c.country);
        ASSERT_EQ(centre.has_value(), c.known);
        // An unknown code gives an empty optional, which the lines below must not dereference.
        if (!c.known) continue;
        EXPECT_DOUBLE_EQ(centre->first, c.latitude);
        EXPECT_DOUBLE_EQ(centre->second, c.longitude);
    }
}

TEST(CountryCentresTest, EveryCountryIsListedOnceOnTheGlobe) {
    std::set<std::string> seen;
    for (const CountryCentre& centre : CountryCentres()) {
        // insert reports false in second for a code already seen, so a duplicate fails under its
        // own name.
        EXPECT_TRUE(seen.insert(std::string(centre.Country)).second) << centre.Country;
        EXPECT_LE(std::abs(centre.Latitude), 90.0) << centre.Country;
        EXPECT_LE(std::abs(centre.Longitude), 180.0) << centre.Country;
    }
    // Adding or removing a country means changing this number too.
    EXPECT_EQ(seen.size(), 16u);
}

}  // namespace
}  // namespace zavik::test

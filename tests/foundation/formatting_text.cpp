/*
 * Covers random strings, the reordering of right-to-left text and a map projection. The first two
 * depend on process-wide state: the global random generator, which the test seeds itself, and the
 * current interface language, which a scope guard switches and puts back. The projection test
 * needs no such preparation and compares points within a small tolerance.
 */
#include "foundation/text/StringExtended.h"
#include "foundation/uikit/GeoHelper.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/text/Localization.h"
#include "engine/time/Random.h"

namespace {

using zavik::StringExtended;

TEST(StringExtended, RandomStringDrawsFromTheAlphabet) {
    EXPECT_EQ(StringExtended::RandomString(0), "");
    EXPECT_EQ(StringExtended::RandomString(-3), "");

    engine::Random::Global().InitState(20240601);
    const std::string first = StringExtended::RandomString(8);
    // Seeding again with the same value must replay the same eight characters. A second source of
    // randomness in the helper would break the equality.
    engine::Random::Global().InitState(20240601);
    EXPECT_EQ(StringExtended::RandomString(8), first) << "the engine's generator decides every character";
    ASSERT_EQ(first.size(), 8u);

    std::map<char, int> counts;
    // 12400 draws over 62 characters give about 200 of each, with a standard deviation near 14.
    // The bounds 120 and 280 lie more than five deviations away, and the seed set above makes the
    // counts repeatable.
    for (char c : StringExtended::RandomString(62 * 200)) {
        ASSERT_NE(StringExtended::alphabet.find(c), std::string_view::npos) << c;
        ++counts[c];
    }
    EXPECT_EQ(counts.size(), 62u) << "every character of the alphabet turns up";
    for (const auto& [c, n] : counts) {
        EXPECT_GT(n, 120) << c;
        EXPECT_LT(n, 280) << c;
    }
}

// Switches the process-wide localisation for one test and back.
class WithLanguage {
public:
    // The old language is read in the initializer, before the body replaces it.
    explicit WithLanguage(const char* name) : _previous(engine::Localization::Instance().CurrentLanguage()) {
        EXPECT_TRUE(engine::Localization::Instance().SetCurrentLanguage(name));
    }
    ~WithLanguage() {
        if (!_previous.empty()) engine::Localization::Instance().SetCurrentLanguage(_previous);
    }

private:
    std::string _previous;
};

TEST(StringExtended, FixRTLFormatFollowsTheInterfaceLanguage) {
    // In the visual form the runs stand in reverse order and the Hebrew and Arabic letters are
    // reversed, the Arabic ones also turned into presentation forms. "Zavik 2024" keeps its inner
    // order, and the bold tags still open before they close.
    const std::string mixed = "<b>שלום</b> مرحبا Zavik 2024 🎴";
    const std::string visual = "🎴 Zavik 2024 \uFE8E\uFE92\uFEA3\uFEAE\uFEE3 <b>םולש</b>";
    EXPECT_EQ(StringExtended::GetFixedText(mixed), visual);
    EXPECT_EQ(StringExtended::GetFixedText(""), "");
    struct Case {
        const char* language;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"English", mixed}, {"Russian", mixed}, {"Hebrew", visual}, {"Arabic", visual}, {"Japanese", mixed},
    };
    for (const auto& c : cases) {
        // The guard ends with each turn of the loop, so the next case starts from the language
        // that was set before the test.
        WithLanguage language(c.language);
        EXPECT_EQ(StringExtended::FixRTLFormat(mixed), c.expected) << c.language;
        EXPECT_EQ(StringExtended::FixRTLFormat("Player 7"), "Player 7") << c.language;
    }
}

// With angles in radians, x = 1.5 * R * lon * sqrt(1/3 - (lat/pi)^2) and y = R * lat. For latitude
// 45, longitude 90 and R = 2 that is 1.5 * 2 * 1.5708 * sqrt(0.2708) = 2.4524 and 2 * 0.7854 =
// 1.5708.
TEST(GeoHelper, KavrayskiyVIIProjectsFromLongitudeZero) {
    struct Case {
        float lat, lon, R, zeroLon;
        float x, y;
    };
    const std::vector<Case> cases = {
        {0, 0, 5, 30, 0, 0},
        {0, 180, 1, 0, 2.7207f, 0},  // 1.5 * pi * sqrt(1/3)
        {0, -180, 1, 0, -2.7207f, 0},
        {0, 180, 1, 90, 2.7207f, 0},   // zeroLon changes nothing
        {90, 0, 2, 0, 0, 3.1415927f},  // the pole
        {45, 90, 2, 0, 2.45237f, 1.5707964f},
        {-45, 90, 2, 0, 2.45237f, -1.5707964f},
    };
    for (const auto& c : cases) {
        const engine::Vec2 p = zavik::GeoHelper::KavrayskiyVII(c.lat, c.lon, c.R, c.zeroLon);
        EXPECT_NEAR(p.x, c.x, 1e-4f) << c.lat << ", " << c.lon;
        EXPECT_NEAR(p.y, c.y, 1e-4f) << c.lat << ", " << c.lon;
    }
}

}  // namespace

// The server date codec.
#include <gtest/gtest.h>

#include <chrono>

#include "backend/records/ParseHelper.h"
#include "engine/json/Json.h"
#include "engine/time/Clock.h"

using zavik::ParseHelper;

namespace {

TEST(ParseHelper, DecodesTheTwoFormsAndFallsBackOtherwise) {
    const auto fallback = ParseHelper::MakeDate(2019, 1, 1, 1, 1, 1);
    const std::pair<const char*, zavik::DateTime> cases[] = {
        {"2024-03-05T10:20:30", ParseHelper::MakeDate(2024, 3, 5, 10, 20, 30)},
        {"2024-03-05T10:20:30.123456", ParseHelper::MakeDate(2024, 3, 5, 10, 20, 30, 123456)},
        {"2024-02-29T23:59:59", ParseHelper::MakeDate(2024, 2, 29, 23, 59, 59)},
        {"1969-12-31T00:00:00", ParseHelper::MakeDate(1969, 12, 31)},
        {"2024-03-05T10:20:30Z", fallback},
        {"2024-03-05", fallback},
        {"", fallback},
        {"2024-03-05T10:20:30.1234", fallback},
        {"2024-03-05T10:20:30.12345x", fallback},
        {"2024-03-05T10:20:30,123456", fallback},
        {"2024-03-05 10:20:30", fallback},
        {"2024-13-05T10:20:30", fallback},
        {"2023-02-29T10:20:30", fallback},
        {"2024-03-05T24:00:00", fallback},
        {"2024-03-05T10:60:30", fallback},
        {"0000-03-05T10:20:30", fallback},
        {"2024-3-5T10:20:30abc", fallback},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseHelper::DecodeDateTime(text), expected) << text;
    EXPECT_EQ(ParseHelper::FallbackDate(), fallback);
}

class ParseHelperClock : public ::testing::Test {
protected:
    void SetUp() override { engine::Time().SetFixedUtc(kNow); }
    void TearDown() override { engine::Time().ClearFixedUtc(); }
    const zavik::DateTime kNow = ParseHelper::MakeDate(2030, 6, 1, 12, 0, 0);
};

TEST_F(ParseHelperClock, NoTextIsTheCurrentUtcTime) {
    EXPECT_EQ(ParseHelper::DecodeDateTime(std::optional<std::string>()), kNow);
}

TEST(ParseHelper, EncodesWithoutTheFraction) {
    EXPECT_EQ(ParseHelper::EncodeDateTime(ParseHelper::MakeDate(2024, 3, 5, 10, 20, 30, 999000)),
              "2024-03-05T10:20:30");
    EXPECT_EQ(ParseHelper::EncodeDateTime(ParseHelper::MakeDate(1969, 12, 31, 23, 59, 59, 500000)),
              "1969-12-31T23:59:59");
    EXPECT_EQ(ParseHelper::EncodeDateTime(ParseHelper::FallbackDate()), "2019-01-01T01:01:01");
    const char* text = "2031-11-07T04:05:06";
    EXPECT_EQ(ParseHelper::EncodeDateTime(ParseHelper::DecodeDateTime(text)), text);
}

TEST_F(ParseHelperClock, MissingMembersThroughTextOrNullableText) {
    auto doc = engine::JsonNode::Parse(R"({"at":"2024-03-05T10:20:30","empty":""})");
    EXPECT_EQ(ParseHelper::DecodeDateTime(doc["at"].AsNullableText()), ParseHelper::MakeDate(2024, 3, 5, 10, 20, 30));
    // through the text, a missing or empty member is the fallback date
    EXPECT_EQ(ParseHelper::DecodeDateTime(doc["missing"].AsText()), ParseHelper::FallbackDate());
    EXPECT_EQ(ParseHelper::DecodeDateTime(doc["empty"].AsText()), ParseHelper::FallbackDate());
    // through the nullable text, a missing member is now
    EXPECT_EQ(ParseHelper::DecodeDateTime(doc["missing"].AsNullableText()), kNow);
}

}  // namespace

// The server date codec.
#include <gtest/gtest.h>

#include <chrono>

#include "backend/records/ParseHelper.h"
#include "engine/json/Json.h"
#include "engine/time/Clock.h"

using zavik::ParseHelper;

namespace {

// Pins the server date codec by example: DecodeDateTime turns text into a DateTime, and
// EncodeDateTime turns a DateTime into text. Text that is present but malformed decodes to a fixed
// fallback date, while absent text decodes to the current time, so the tests that rely on "now"
// run in a fixture that freezes the engine clock. The last group feeds in years that a nanosecond
// count cannot hold and checks that they are clamped without changing their order.
TEST(ParseHelper, DecodesTheTwoFormsAndFallsBackOtherwise) {
    const auto fallback = ParseHelper::MakeDate(2019, 1, 1, 1, 1, 1);
    // Only two shapes pass: whole seconds, or seconds with a point and six fraction digits. The
    // calendar is checked too: 29 February passes for 2024, a leap year, and gives the fallback
    // for 2023.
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

// Holds the process-wide engine clock at kNow for one test and releases it afterwards, so that
// later tests see real time again. kNow differs from the fallback date, which keeps the two
// outcomes apart.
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
    // Before 1970 the time count is negative, so dropping the fraction must round down. This value
    // is half a second before the epoch; rounding towards zero would print 1970-01-01T00:00:00.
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

namespace {

// Dates a hostile reply may carry beyond the nanosecond range (about 1677 to 2262) read as the
// nearest moment that range holds, so that their order is kept.
TEST(ParseHelper, DatesBeyondTheRangeAreClampedInOrder) {
    const zavik::DateTime lowest = zavik::DateTime::min(), highest = zavik::DateTime::max();
    const auto year1 = ParseHelper::DecodeDateTime("0001-01-01T00:00:00");
    const auto year1600 = ParseHelper::DecodeDateTime("1600-06-01T12:00:00.500000");
    const auto year9999 = ParseHelper::DecodeDateTime("9999-12-31T23:59:59.999999");
    const auto year2300 = ParseHelper::DecodeDateTime("2300-01-01T00:00:00");
    EXPECT_GE(year1, lowest);
    // Input carries microseconds while the range ends on a nanosecond, so a clamped date may sit
    // just inside the limit, by less than one microsecond.
    EXPECT_LT(year1 - lowest, std::chrono::microseconds(1));
    // Order is kept but not strictly: all dates below the range collapse into one value.
    EXPECT_EQ(year1600, year1);
    EXPECT_LE(year9999, highest);
    EXPECT_LT(highest - year9999, std::chrono::microseconds(1));
    EXPECT_EQ(year2300, year9999);
    EXPECT_LT(year1, ParseHelper::MakeDate(1970, 1, 1));
    EXPECT_GT(year9999, ParseHelper::MakeDate(2200, 1, 1)) << "a far-future expiry stays in the future";
    // The edges of the range still read exactly.
    EXPECT_EQ(ParseHelper::DecodeDateTime("1678-01-01T00:00:00"), ParseHelper::MakeDate(1678, 1, 1));
    EXPECT_EQ(ParseHelper::DecodeDateTime("2262-01-01T00:00:00"), ParseHelper::MakeDate(2262, 1, 1));
}

}  // namespace

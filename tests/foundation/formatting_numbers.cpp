/*
 * Pins the text that the number and name helpers produce, mostly through tables of input and
 * expected output. The number tests range from plain grouping to shortened amounts with a K, M or
 * B suffix, with the edges of int among the inputs. The helpers are static, and the decimal
 * separator they use stays in force between calls, so the test that changes it has to put it back.
 */
#include "foundation/text/NumberExteneded.h"

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using zavik::NumberExteneded;

struct IntCase {
    int number;
    std::string expected;
};

// Groups are split off from the right at most twice, so whatever is left in front stays whole:
// 1234567890 gives 890, then 567, then 1234.
TEST(NumberExteneded, ToSepararedStringGroupsAtMostTwice) {
    const std::vector<IntCase> blank = {
        {0, "0"},
        {123, "123"},
        {999, "999"},
        {1234, "1 234"},
        {123456, "123 456"},
        {1234567, "1 234 567"},
        {1000000, "1 000 000"},
        {1234567890, "1234 567 890"},  // a ten-digit number: only two separators
    };
    for (const auto& c : blank) EXPECT_EQ(NumberExteneded::ToSepararedString(c.number, " "), c.expected) << c.number;
    EXPECT_EQ(NumberExteneded::ToSepararedString(1234567, ","), "1,234,567");
    // An empty separator leaves the digits unbroken.
    EXPECT_EQ(NumberExteneded::ToSepararedString(12345, ""), "12345");
}

TEST(NumberExteneded, ToSignedStringMarksPositiveNumbersOnly) {
    // Zero counts as neither sign. INT_MIN is listed because its positive counterpart does not fit
    // in an int.
    const std::vector<IntCase> cases = {{0, "0"}, {5, "+5"}, {-5, "-5"}, {1234, "+1234"}, {INT_MIN, "-2147483648"}};
    for (const auto& c : cases) EXPECT_EQ(NumberExteneded::ToSignedString(c.number), c.expected) << c.number;
}

// A suffix appears when nothing is lost by it: 2000000 divides by a million and gives 2M, 1500000
// divides just by a thousand and gives 1500K, and 1250 divides by neither and falls back to
// blank-separated groups.
TEST(NumberExteneded, ToNamedStringNamesRoundAmounts) {
    const std::vector<IntCase> cases = {
        {2000000, "2M"}, {5000, "5K"},     {1500000, "1500K"},     {1250, "1 250"},
        {1, "1"},        {999, "999"},     {1000000000, "1000M"},  {12345678, "12 345 678"},
        {1000, "1K"},    {250000, "250K"}, {1000001, "1 000 001"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberExteneded::ToNamedString(c.number), c.expected) << c.number;
}

// Digits after the separator shrink as the whole part grows: 1.25M, 12.3K, 123K. Trailing zeros
// are dropped, as in 1.5K. Values that would round up to 1000 stay at 999 of their unit, so 999999
// is 999K and not 1000K.
TEST(NumberExteneded, ToShortStringKeepsThreeSignificantDigits) {
    // clang-format off
    const std::vector<IntCase> cases = {
        {0, "0"}, {999, "999"}, {1000, "1K"}, {1500, "1.5K"}, {12345, "12.3K"}, {10500, "10.5K"},
        {100000, "100K"}, {123456, "123K"},
        {1125, "1.13K"},      // an exact tie rounds away from zero
        {1005, "1K"},         // 1.005 is a little below in single precision
        {998999, "999K"},     // three digits round 998.999 up
        {999000, "999K"},     // the cap
        {999999, "999K"}, {1000000, "1M"}, {1250000, "1.25M"}, {123456789, "123M"}, {999999999, "999M"},
        {1000000000, "1B"}, {2000000000, "2B"}, {INT_MAX, "2.15B"}, {-50, "-50"},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(NumberExteneded::ToShortString(c.number), c.expected) << c.number;
}

TEST(NumberExteneded, ToShortStringUsesTheDecimalSeparatorInForce) {
    NumberExteneded::SetDecimalSeparator(",");
    EXPECT_EQ(NumberExteneded::ToShortString(1500), "1,5K");
    EXPECT_EQ(NumberExteneded::ToShortString(2000), "2K");
    // The point is put back because the short-string table expects it, whichever test runs first.
    // The checks above do not end the test when they fail, so this line is still reached.
    NumberExteneded::SetDecimalSeparator(".");
    EXPECT_EQ(NumberExteneded::ToShortString(1500), "1.5K");
}

TEST(NumberExteneded, FirstCharToUpperChangesOnlyTheFirstLetter) {
    struct Case {
        std::string text, expected;
    };
    const std::vector<Case> cases = {
        {"", ""},           {"a", "A"},         {"john smith", "John smith"}, {"иван", "Иван"},  // two-byte letters
        {"ёлка", "Ёлка"},   {"ärger", "Ärger"}, {"Zavik", "Zavik"},           {"1abc", "1abc"},
        {"ß", "ß"},          // no single upper-case letter: unchanged
        {"שלום", "שלום"},    // no case
        {"\xFFx", "\xFFx"},  // not UTF-8: left alone
    };
    for (const auto& c : cases) EXPECT_EQ(NumberExteneded::FirstCharToUpper(c.text), c.expected) << c.text;
}

}  // namespace

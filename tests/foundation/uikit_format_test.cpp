// Composite formats of interface texts: placeholders, number formats, braces, and a placeholder
// without an argument.
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "foundation/text/StringFormat.h"

namespace zavik::test {
namespace {

// Runs StringFormat over a table of formats and compares whole results, then checks formats it
// cannot fill. A placeholder without an argument, or one that cannot be read, stays in the text as
// written, so a faulty interface text is still displayed.
TEST(StringFormatTest, FillsPlaceholdersWithNumbersAndTexts) {
    struct Case {
        const char* format;
        std::vector<FormatArg> args;
        const char* expected;
    };
    // A zero mask or D3 gives a least number of digits, not a limit: 123 stays 123, and -4 becomes
    // -004 because the sign is not counted. A positive width aligns right and a negative one left.
    // N0 puts no separator into 1234.
    const Case cases[] = {
        {"{0}", {7}, "7"},
        {"{1} {0}", {"a", "b"}, "b a"},
        {"{1} and {0} and {1}", {"a", "b"}, "b and a and b"},
        {"{0:00}:{1:00}", {5, 123}, "05:123"},
        {"{0:D3}", {-4}, "-004"},
        {"{0:F1}", {2.26}, "2.3"},
        {"{0:N0}", {1234}, "1234"},
        {"{0:N0} coins", {"1 500"}, "1 500 coins"},  // a text ignores the format part
        {"{0,4}|{0,-4}|", {"ab"}, "  ab|ab  |"},
        {"{{0}} is {0}", {1}, "{0} is 1"},
        {"}}{", {}, "}{"},
        {"Trump: {0}", {"<b>"}, "Trump: <b>"},
        {"{0}{0}", {""}, ""},
        {"", {"x"}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(StringFormat::Format(c.format, c.args), c.expected) << c.format;
}

TEST(StringFormatTest, PlaceholderWithoutArgumentStaysAndIsReportedOnce) {
    engine::test::LogCapture log;
    EXPECT_EQ(StringFormat::Format("{0} and {3}", {"one"}), "one and {3}");
    EXPECT_EQ(StringFormat::Format("{0} and {3}", {"two"}), "two and {3}");
    // Two calls with the same format but different arguments give one report. The calls below come
    // after this count, so their own reports do not disturb it.
    EXPECT_EQ(log.Count("Format with a placeholder and no argument"), 1);
    EXPECT_EQ(StringFormat::Format("{x} {", {"a"}), "{x} {");
    EXPECT_EQ(StringFormat::Format("{0} of {1}", {"3"}), "3 of {1}");
    EXPECT_EQ(StringFormat::Format("{10}", {}), "{10}");
}

}  // namespace
}  // namespace zavik::test

// Dates and numbers by culture.

#include <gtest/gtest.h>

#include "engine/text/TextFormat.h"

using namespace engine;

namespace {

TEST(CultureTest, DatesUseGenitiveMonthsAfterADayAndCulturePatterns) {
    // A one-digit day and month show which patterns pad: Russian gives "07.03.2026", English gives
    // "3/7/2026". The afternoon hour 21 tells the 24-hour clock from the 12-hour one.
    CivilDateTime t{2026, 3, 7, 21, 5, 9};
    struct Case {
        const char* language;
        bool shortPattern;
        const char* expected;
    } cases[] = {
        {"Russian", false, "7 марта 2026 г."}, {"Russian", true, "07.03.2026"}, {"Polish", false, "7 marca 2026"},
        {"English", false, "March 7, 2026"},   {"English", true, "3/7/2026"},   {"German", false, "7. März 2026"},
        {"Japanese", false, "2026年3月7日"},   {"Korean", true, "2026-03-07"},  {"Unknown", true, "3/7/2026"},
    };
    for (const Case& c : cases) {
        // A name with no culture of its own still gives a usable one: "Unknown" must produce the
        // same short date as English.
        const CultureInfo& culture = CultureInfo::ForLanguage(c.language);
        EXPECT_EQ(FormatDate(t, c.shortPattern ? culture.shortDatePattern : culture.longDatePattern, culture),
                  c.expected)
            << c.language;
    }
    const CultureInfo& ru = CultureInfo::ForLanguage("Russian");
    EXPECT_EQ(FormatDate(t, "MMMM yyyy", ru), "март 2026");  // no day: nominative
    EXPECT_EQ(FormatDate(t, "HH:mm:ss", ru), "21:05:09");
    EXPECT_EQ(FormatDate(t, "h:mm tt", CultureInfo::ForLanguage("English")), "9:05 PM");
    // A pattern with a day in it does not change the English short month, and "dd" pads 7 to "07".
    EXPECT_EQ(FormatDate(t, "dd MMM", CultureInfo::ForLanguage("English")), "07 Mar");
}

TEST(CultureTest, NumbersUseTheCultureSeparators) {
    EXPECT_EQ(FormatNumber(1234567.891, 2, CultureInfo::ForLanguage("English")), "1,234,567.89");
    EXPECT_EQ(FormatNumber(1234567.891, 2, CultureInfo::ForLanguage("German")), "1.234.567,89");
    // Russian groups digits with a no-break space, so a plain space in the result would fail here.
    EXPECT_EQ(FormatNumber(-1500, 0, CultureInfo::ForLanguage("Russian")), "-1\u00a0500");
    EXPECT_EQ(FormatNumber(999, 0, CultureInfo::ForLanguage("English")), "999");
    // Rounding to one decimal leaves zero, and the minus sign must go with the lost digits: "0.0",
    // not "-0.0".
    EXPECT_EQ(FormatNumber(-0.001, 1, CultureInfo::ForLanguage("English")), "0.0");
}

}  // namespace

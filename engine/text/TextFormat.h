#pragma once
// Dates and numbers by culture: the culture data the date and number formatters need for the ten
// languages of the client.
//
// Cultures are those of the languages' English names ("Russian", "English", ...): month names
// (with the genitive forms Russian and Polish use after a day number), date and time patterns,
// decimal and group separators. Dates use the Gregorian calendar in every culture.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct CultureInfo {
    std::string name;  // the language's English name
    std::array<std::string, 12> monthNames;
    std::array<std::string, 12> monthGenitiveNames;
    std::string shortDatePattern;
    std::string longDatePattern;
    std::string shortTimePattern;
    std::string decimalSeparator;
    std::string groupSeparator;

    // The culture of a language name; English for a name it does not know.
    static const CultureInfo& ForLanguage(std::string_view languageName);
};

struct CivilDateTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// Patterns: d dd M MM MMM MMMM yy yyyy H HH h hh m mm s ss tt, 'quoted' text and \x escapes.
// MMMM takes the genitive month name when the pattern also has a day number.
std::string FormatDate(const CivilDateTime& when, std::string_view pattern, const CultureInfo& culture);

// A number with `decimals` fraction digits, grouped by thousands, in the culture's separators.
std::string FormatNumber(double value, int decimals, const CultureInfo& culture);

}  // namespace engine

// Number formats of the interface: grouped thousands, signed numbers, round amounts with K and
// M, short amounts with K, M and B; and upper-casing of a first letter.
#pragma once

#include <string>
#include <string_view>

namespace zavik {

class NumberExteneded {
public:
    // The decimal text with `separator` before the last three digits of numbers of four to six
    // digits, and before the last six and the last three of longer ones (never more than two).
    static std::string ToSepararedString(int number, std::string_view separator);
    // The decimal text, with "+" in front of numbers above 0.
    static std::string ToSignedString(int number);
    // "2M" for whole millions, "5K" for whole thousands, else the text grouped with blanks.
    static std::string ToNamedString(int number);
    // Below 1000 the decimal text; else the amount in thousands, millions or billions with three
    // significant digits and K, M or B ("1.5K", "12.3K", "1M"), capped at "999K", "999M", "999B".
    static std::string ToShortString(int number);
    // "" for empty text; else the text with its first character upper-cased.
    static std::string FirstCharToUpper(std::string_view text);

    // The decimal separator of the number format in force, used by ToShortString; "." unless
    // the culture of the interface sets another.
    static void SetDecimalSeparator(std::string separator);
    static const std::string& DecimalSeparator();
};

}  // namespace zavik

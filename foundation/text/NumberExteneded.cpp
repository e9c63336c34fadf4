/*
 * Turns integers into short interface texts and upper-cases a first letter. ToShortString scales
 * the number and leaves rounding to GeneralThreeDigits, which reads the process-wide decimal
 * separator; ToNamedString falls back on ToSepararedString. FirstCharToUpper decodes one UTF-8
 * character, converts it and joins it to the untouched rest.
 */
#include "foundation/text/NumberExteneded.h"

#include <cstdio>
#include <cstdlib>
#include <locale>
#include <string>

#include "engine/core/Utf8.h"

namespace zavik {

namespace {

// Returns a reference to the one shared string, so what SetDecimalSeparator assigns is what
// GeneralThreeDigits reads at its next call.
std::string& DecimalSeparatorValue() {
    static std::string separator = ".";
    return separator;
}

// A positive value in [1, 1000) with three significant digits, trailing zeros dropped. Digits
// are rounded half away from zero on the value's exact decimal expansion, as the general
// number format does: 1.125 gives 1.13.
std::string GeneralThreeDigits(float value) {
    char buffer[64];
    // glibc prints the exact binary value; 40 digits hold every float of this range exactly.
    std::snprintf(buffer, sizeof buffer, "%.40e", static_cast<double>(value));
    std::string text(buffer);
    size_t e = text.find('e');
    int exponent = std::atoi(text.c_str() + e + 1);
    std::string digits;
    // Collects digits only, which skips the decimal point whatever character the C locale uses for
    // it.
    for (size_t i = 0; i < e; ++i)
        if (text[i] >= '0' && text[i] <= '9') digits += text[i];
    // For 1.125 the digits start 1125: "112" is kept, the following 5 rounds it up to "113", and
    // exponent 0 puts one digit before the separator, giving 1.13.
    std::string kept = digits.substr(0, 3);
    if (digits.size() > 3 && digits[3] >= '5') {
        // Carries through trailing nines. For 9.999 all three roll over, so kept becomes "100" and
        // the exponent goes from 0 to 1; the result is "10", not "1".
        int i = 2;
        while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
        if (i >= 0) {
            ++kept[static_cast<size_t>(i)];
        } else {
            kept = "100";
            ++exponent;
        }
    }
    // Fixed notation: exponent + 1 digits before the separator.
    std::string integral, fraction;
    if (exponent >= 2) {
        integral = kept + std::string(static_cast<size_t>(exponent - 2), '0');
    } else if (exponent >= 0) {
        integral = kept.substr(0, static_cast<size_t>(exponent + 1));
        fraction = kept.substr(static_cast<size_t>(exponent + 1));
    } else {
        // Zeros fill the places between the separator and the first kept digit: 0.05 has exponent
        // -2, so one zero precedes "500", and trimming leaves 0.05.
        integral = "0";
        fraction = std::string(static_cast<size_t>(-exponent - 1), '0') + kept;
    }
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    return fraction.empty() ? integral : integral + DecimalSeparatorValue() + fraction;
}

// Decodes the first UTF-8 character of `text`; its length in `length`, 0 when malformed.
char32_t FirstCodePoint(std::string_view text, size_t& length) {
    // Needs a non-empty text; FirstCharToUpper checks that before calling.
    auto c = static_cast<unsigned char>(text[0]);
    // The high bits of the first byte give the length: 110 means 2 bytes, 1110 means 3, 11110
    // means 4. A continuation byte in first place gives 0.
    length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (length == 0 || length > text.size()) {
        length = 0;
        return 0;
    }
    // The shifted mask removes the length bits: 0x1F for 2 bytes, 0x0F for 3, 0x07 for 4. The
    // bytes D1 8F give 0x11, then 0x11 * 64 + 0x0F = 0x44F, the letter я.
    char32_t cp = length == 1 ? c : (c & (0x7F >> length));
    for (size_t i = 1; i < length; ++i) {
        auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) {
            length = 0;
            return 0;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    return cp;
}

// Unicode upper case of one character, independent of the process's locale.
char32_t ToUpper(char32_t cp) {
    // Looked up once. The locale is static too, because the facet pointer is valid only while a
    // locale holding it exists. Where the system lacks C.UTF-8 the constructor throws, and only a
    // to z are converted.
    static const std::ctype<wchar_t>* facet = []() -> const std::ctype<wchar_t>* {
        try {
            static const std::locale utf8("C.UTF-8");
            return &std::use_facet<std::ctype<wchar_t>>(utf8);
        } catch (const std::exception&) {
            return nullptr;
        }
    }();
    if (facet) return static_cast<char32_t>(facet->toupper(static_cast<wchar_t>(cp)));
    return (cp >= 'a' && cp <= 'z') ? cp - 'a' + 'A' : cp;
}

}  // namespace

std::string NumberExteneded::ToSepararedString(int number, std::string_view separator) {
    std::string text = std::to_string(number);
    const std::string sep(separator);
    if (text.size() > 6) {
        // Both positions count from the end, and the second uses the already longer text: 1234567
        // becomes "1 234567", then "1 234 567".
        text.insert(text.size() - 6, sep);
        text.insert(text.size() - 3, sep);
    } else if (text.size() >= 4) {
        text.insert(text.size() - 3, sep);
    }
    return text;
}

std::string NumberExteneded::ToSignedString(int number) {
    return number > 0 ? "+" + std::to_string(number) : std::to_string(number);
}

std::string NumberExteneded::ToNamedString(int number) {
    // Millions must be tested first, as they are also whole thousands: 2000000 would otherwise
    // give "2000K".
    if (number % 1000000 == 0) return std::to_string(number / 1000000) + "M";
    if (number % 1000 == 0) return std::to_string(number / 1000) + "K";
    return ToSepararedString(number, " ");
}

std::string NumberExteneded::ToShortString(int number) {
    // Negative numbers also leave here, in full.
    if (number < 1000) return std::to_string(number);
    const char* letter = "K";
    float divisor = 1e3f;
    if (number >= 1000000000) {
        letter = "B";
        divisor = 1e9f;
    } else if (number >= 1000000) {
        letter = "M";
        divisor = 1e6f;
    }
    const float quotient = static_cast<float>(number) / divisor;
    // Caps before rounding: 999999 / 1000 is about 999.999, which would round up to "1000K".
    if (quotient >= 999.0f) return std::string("999") + letter;
    return GeneralThreeDigits(quotient) + letter;
}

std::string NumberExteneded::FirstCharToUpper(std::string_view text) {
    if (text.empty()) return std::string();
    size_t length = 0;
    char32_t first = FirstCodePoint(text, length);
    // Text that starts with malformed UTF-8 is returned unchanged.
    if (length == 0) return std::string(text);
    std::string out;
    engine::AppendUtf8(out, ToUpper(first));
    return out + std::string(text.substr(length));
}

void NumberExteneded::SetDecimalSeparator(std::string separator) {
    DecimalSeparatorValue() = std::move(separator);
}

const std::string& NumberExteneded::DecimalSeparator() {
    return DecimalSeparatorValue();
}

}  // namespace zavik

/*
 * Fills composite format strings in one left-to-right pass. StringFormat::Format copies literal
 * text, splits each placeholder into index, alignment and pattern, and asks the chosen FormatArg
 * to render itself with that pattern. It then pads the result and resumes after the closing brace.
 * A placeholder whose index is unreadable or out of range stays in the output and goes to
 * ReportBroken, which remembers the formats it has already logged.
 */
#include "foundation/text/StringFormat.h"

#include <cmath>
#include <cstdio>
#include <mutex>
#include <set>

#include "engine/core/Log.h"

namespace zavik {

namespace {

// Pads with zeros up to width digits, not counting the sign: -5 with width 2 gives "-05". Longer
// numbers are never cut.
std::string Digits(std::int64_t v, int width) {
    // Negating as unsigned keeps the lowest 64-bit value well defined, since its magnitude does
    // not fit the signed type.
    std::string s = std::to_string(v < 0 ? -static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v));
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width - static_cast<int>(s.size())), '0');
    return v < 0 ? "-" + s : s;
}

bool AllZeros(std::string_view pattern) {
    // An empty pattern means no format was asked for, so it must not count as a zero pattern of
    // width 0.
    if (pattern.empty()) return false;
    for (char c : pattern)
        if (c != '0') return false;
    return true;
}

// Reads the number behind the pattern's letter: "D2" gives 2. A lone letter or a non-digit gives
// the fallback, so "F" means two decimals and "D" no padding.
int NumberAfter(std::string_view pattern, int fallback) {
    if (pattern.size() < 2) return fallback;
    int n = 0;
    for (char c : pattern.substr(1)) {
        if (c < '0' || c > '9') return fallback;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::string Fixed(double v, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

void ReportBroken(std::string_view format) {
    // The transparent comparator lets count look up a string_view without building a string.
    // Entries stay for the life of the process, which keeps a format used every frame from
    // flooding the log.
    static std::set<std::string, std::less<>> reported;
    if (reported.count(format)) return;
    reported.emplace(format);
    engine::Log::Error("Format with a placeholder and no argument: \"" + std::string(format) + "\"");
}

}  // namespace

// Tries the held type in turn: text ignores the pattern, and a default-constructed argument gives
// an empty string. A pattern that a number type does not know falls through to its plain form
// instead of failing.
std::string FormatArg::Format(std::string_view pattern) const {
    if (const auto* text = std::get_if<std::string>(&_value)) return *text;
    if (const auto* integer = std::get_if<std::int64_t>(&_value)) {
        if (AllZeros(pattern)) return Digits(*integer, static_cast<int>(pattern.size()));
        if (!pattern.empty() && (pattern[0] == 'D' || pattern[0] == 'd'))
            return Digits(*integer, NumberAfter(pattern, 0));
        if (!pattern.empty() && (pattern[0] == 'F' || pattern[0] == 'f' || pattern[0] == 'N' || pattern[0] == 'n'))
            return Fixed(static_cast<double>(*integer), NumberAfter(pattern, 2));
        return std::to_string(*integer);
    }
    if (const auto* real = std::get_if<double>(&_value)) {
        if (AllZeros(pattern)) {
            // Rounds before the integer conversion, which would otherwise truncate: 2.7 with "00"
            // gives "03". In the default rounding mode halves go to the even neighbour, so 2.5
            // gives "02".
            const double rounded = std::nearbyint(*real);
            return Digits(static_cast<std::int64_t>(rounded), static_cast<int>(pattern.size()));
        }
        if (!pattern.empty() && (pattern[0] == 'F' || pattern[0] == 'f' || pattern[0] == 'N' || pattern[0] == 'n'))
            return Fixed(*real, NumberAfter(pattern, 2));
        char buffer[64];
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as 0.3.
        std::snprintf(buffer, sizeof buffer, "%.15g", *real);
        return buffer;
    }
    return std::string();
}

std::string StringFormat::Format(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '}') {
            // A doubled brace yields one; a lone closing brace is kept as literal text.
            if (i + 1 < format.size() && format[i + 1] == '}') ++i;
            out += '}';
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        const size_t close = format.find('}', i + 1);
        // An opening brace that is never closed makes the rest of the format literal.
        if (close == std::string_view::npos) {
            out.append(format.substr(i));
            break;
        }
        std::string_view inner = format.substr(i + 1, close - i - 1);
        std::string_view pattern;
        // The pattern is split off first, so a comma after the colon belongs to the pattern and
        // not to the alignment. "1,-5:00" becomes index 1, alignment -5 and pattern "00".
        if (size_t colon = inner.find(':'); colon != std::string_view::npos) {
            pattern = inner.substr(colon + 1);
            inner = inner.substr(0, colon);
        }
        int align = 0;
        if (size_t comma = inner.find(','); comma != std::string_view::npos) {
            std::string_view width = inner.substr(comma + 1);
            inner = inner.substr(0, comma);
            bool negative = !width.empty() && width[0] == '-';
            if (negative) width.remove_prefix(1);
            for (char d : width)
                if (d >= '0' && d <= '9') align = align * 10 + (d - '0');
            if (negative) align = -align;
        }
        // Stays -1 for an empty or non-numeric index, which sends the placeholder down the broken
        // path below.
        int index = -1;
        if (!inner.empty()) {
            index = 0;
            for (char d : inner) {
                if (d < '0' || d > '9') {
                    index = -1;
                    break;
                }
                index = index * 10 + (d - '0');
            }
        }
        if (index < 0 || index >= static_cast<int>(args.size())) {
            ReportBroken(format);
            out.append(format.substr(i, close - i + 1));
            i = close;
            continue;
        }
        std::string value = args[static_cast<size_t>(index)].Format(pattern);
        // A positive alignment pads on the left, a negative one on the right: "ab" with -5 gets
        // three spaces after it. A value wider than the field is kept whole.
        const int pad = std::abs(align) - static_cast<int>(value.size());
        if (pad > 0 && align > 0) out.append(static_cast<size_t>(pad), ' ');
        out += value;
        if (pad > 0 && align < 0) out.append(static_cast<size_t>(pad), ' ');
        i = close;
    }
    return out;
}

}  // namespace zavik

// Composite formats of the interface texts: "{0}", "{1,-5}", "{2:00}" placeholders filled with
// numbers or texts, "{{" and "}}" for literal braces. Localised terms and timer formats are
// written this way. Number formats understood: zero patterns ("0", "00", "000"...), "D" with a
// width ("D2"), and "N0"/"F<n>" for fixed decimals; texts ignore the format part.
//
// A placeholder without an argument is a configuration error of the format: it is left in the
// text as written and reported once per format on the engine log, so a broken term shows
// itself instead of ending the frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zavik {

class FormatArg {
public:
    FormatArg() = default;
    FormatArg(int v) : _value(static_cast<std::int64_t>(v)) {}
    FormatArg(long v) : _value(static_cast<std::int64_t>(v)) {}
    FormatArg(long long v) : _value(static_cast<std::int64_t>(v)) {}
    FormatArg(double v) : _value(v) {}
    FormatArg(float v) : _value(static_cast<double>(v)) {}
    FormatArg(std::string v) : _value(std::move(v)) {}
    FormatArg(const char* v) : _value(std::string(v ? v : "")) {}
    FormatArg(std::string_view v) : _value(std::string(v)) {}

    // The value as the format part asks for it.
    std::string Format(std::string_view pattern) const;

    bool IsText() const { return std::holds_alternative<std::string>(_value); }
    bool operator==(const FormatArg&) const = default;

private:
    std::variant<std::monostate, std::int64_t, double, std::string> _value;
};

struct StringFormat {
    static std::string Format(std::string_view format, const std::vector<FormatArg>& args);
};

}  // namespace zavik

#pragma once
// The date codec of every record: server dates are "yyyy-MM-dd'T'HH:mm:ss", with or without six
// fraction digits, and carry no time zone; they are kept and compared as they are.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace zavik {

using DateTime = std::chrono::system_clock::time_point;

class ParseHelper {
public:
    // No text: the current UTC time of the engine clock. 19 characters: "yyyy-MM-dd'T'HH:mm:ss". 26 characters:
    // the same with "." and six fraction digits. Anything else: FallbackDate(). A date outside
    // what DateTime holds (about 1677 to 2262) reads as the nearest moment it does hold.
    static DateTime DecodeDateTime(const std::optional<std::string>& value);
    static DateTime DecodeDateTime(std::string_view value);
    static DateTime DecodeDateTime(const std::string& value) { return DecodeDateTime(std::string_view(value)); }
    static DateTime DecodeDateTime(const char* value) { return DecodeDateTime(std::string_view(value)); }
    // "yyyy-MM-dd'T'HH:mm:ss"; any fraction of a second is dropped.
    static std::string EncodeDateTime(DateTime date);

    // 2019-01-01 01:01:01, what a missing or malformed date reads as.
    static DateTime FallbackDate();
    // A date from its parts (no validation), for code and tests that name a moment.
    static DateTime MakeDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                             int microsecond = 0);
};

}  // namespace zavik

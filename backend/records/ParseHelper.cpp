/*
 * Converts between the server's date text and DateTime. Decoding picks the layout by length,
 * checks each field in whole seconds, then clamps into DateTime's narrower range; text that fails
 * at any step ends as the fallback date. Encoding goes the other way and writes the 19-character
 * layout.
 */
#include "backend/records/ParseHelper.h"

#include <cstdio>

#include "engine/time/Clock.h"

namespace zavik {

namespace {

using namespace std::chrono;

// Does no bounds check, so the caller must ensure that s holds at + count characters. out is
// written only when every character is a digit.
bool ReadDigits(std::string_view s, std::size_t at, std::size_t count, int& out) {
    int v = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}

// Reads "yyyy-MM-ddTHH:mm:ss" at the start of s (s holds at least 19 characters), in whole
// seconds: years 1 to 9999 fit, while DateTime (nanoseconds on this library) covers only 1677 to
// 2262.
bool ReadDateAndTime(std::string_view s, sys_seconds& out) {
    int y, mo, d, h, mi, se;
    if (!ReadDigits(s, 0, 4, y) || s[4] != '-' || !ReadDigits(s, 5, 2, mo) || s[7] != '-' || !ReadDigits(s, 8, 2, d) ||
        s[10] != 'T' || !ReadDigits(s, 11, 2, h) || s[13] != ':' || !ReadDigits(s, 14, 2, mi) || s[16] != ':' ||
        !ReadDigits(s, 17, 2, se))
        return false;
    // Hour 24 and second 60 are refused here, before the calendar check.
    if (y < 1 || h > 23 || mi > 59 || se > 59) return false;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // Catches days the month lacks: 2023-02-29 fails, 2024-02-29 passes.
    if (!ymd.ok()) return false;
    out = sys_seconds{sys_days{ymd}} + hours{h} + minutes{mi} + seconds{se};
    return true;
}

// A moment outside DateTime's range becomes its nearest end, so that order is kept: a far-future
// expiry is still in the future, a year-1 date still long past.
DateTime Clamped(sys_time<microseconds> moment) {
    // The ends are rounded inward to whole microseconds, so converting them back cannot overflow
    // DateTime.
    const auto lowest = ceil<microseconds>(DateTime::min());
    const auto highest = floor<microseconds>(DateTime::max());
    // The comparison must come before the cast: a year-9999 moment fits in microseconds but would
    // overflow when cast to nanoseconds.
    if (moment < lowest) return time_point_cast<system_clock::duration>(lowest);
    if (moment > highest) return time_point_cast<system_clock::duration>(highest);
    return time_point_cast<system_clock::duration>(moment);
}

}  // namespace

// The time parts are added as durations, so hour 25 carries into the next day.
DateTime ParseHelper::MakeDate(int y, int mo, int d, int h, int mi, int s, int us) {
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    return time_point_cast<system_clock::duration>(sys_days{ymd} + hours{h} + minutes{mi} + seconds{s} +
                                                   microseconds{us});
}

DateTime ParseHelper::FallbackDate() {
    return MakeDate(2019, 1, 1, 1, 1, 1);
}

DateTime ParseHelper::DecodeDateTime(const std::optional<std::string>& value) {
    // Only a null value takes the clock; an empty string has length 0 and ends as the fallback
    // date.
    if (!value) return engine::Time().UtcNow();
    return DecodeDateTime(std::string_view(*value));
}

DateTime ParseHelper::DecodeDateTime(std::string_view s) {
    sys_seconds date;
    // The length check also protects the fixed offsets read below. A trailing "Z" makes 20
    // characters, which matches neither layout and gives the fallback.
    if (s.size() == 19) {
        if (ReadDateAndTime(s, date)) return Clamped(date);
    } else if (s.size() == 26) {
        int fraction = 0;
        if (ReadDateAndTime(s, date) && s[19] == '.' && ReadDigits(s, 20, 6, fraction))
            return Clamped(date + microseconds{fraction});
    }
    return FallbackDate();
}

std::string ParseHelper::EncodeDateTime(DateTime date) {
    // floor, unlike a plain cast, rounds towards the past. One second before 1970 falls in day -1
    // with a time of 23:59:59, where truncation would leave a negative time of day.
    const auto secs = floor<seconds>(date);
    const auto dayPoint = floor<days>(secs);
    const year_month_day ymd{dayPoint};
    const hh_mm_ss<seconds> tod{secs - dayPoint};
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(tod.hours().count()), static_cast<int>(tod.minutes().count()),
                  static_cast<int>(tod.seconds().count()));
    return buf;
}

}  // namespace zavik

#include "server/JsonFields.h"

#include "engine/json/Json.h"

#include <boost/json.hpp>

#include <cmath>
#include <ctime>
#include <optional>

namespace zavik::server {

namespace {

// The whole part of a number; nullopt beyond what 64 bits hold.
std::optional<int64_t> WholePart(double value) {
    // 2^63 is exact as a double; every whole double below it fits.
    constexpr double kLimit = 9223372036854775808.0;
    if (!std::isfinite(value) || value >= kLimit || value < -kLimit) return std::nullopt;
    return static_cast<int64_t>(value);
}

}  // namespace

int64_t Num(const boost::json::object& o, const char* key, int64_t fallback) {
    const boost::json::value* v = o.if_contains(key);
    if (!v) return fallback;
    if (v->is_int64()) return v->as_int64();
    if (v->is_uint64()) return static_cast<int64_t>(v->as_uint64());
    if (v->is_double()) return WholePart(v->as_double()).value_or(fallback);
    if (v->is_string())
        return WholePart(engine::JsonNode::MakeText(std::string_view(v->as_string())).AsDouble()).value_or(fallback);
    return fallback;
}

std::string DateText(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    return buf;
}

}  // namespace zavik::server

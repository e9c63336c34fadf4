#pragma once
// The number fields of the fixtures' JSON objects (backend settings and catalogue items) as the
// backend reads them, and the date text its replies carry.

#include <boost/json/object.hpp>

#include <cstdint>
#include <string>

namespace zavik::server {

// The field as a whole number, read leniently, the way the client's JSON layer reads numbers: an
// integer as it is, a number with a fraction as its whole part (toward zero), a text as the JSON
// layer reads it (the number it holds, else 0), then as a number. A missing field, one of another
// kind, and a number beyond 64 bits read as `fallback`.
int64_t Num(const boost::json::object& o, const char* key, int64_t fallback = 0);

// Seconds since 1970 as the UTC date and time replies carry: "2024-03-01T12:00:00".
std::string DateText(int64_t seconds);

}  // namespace zavik::server

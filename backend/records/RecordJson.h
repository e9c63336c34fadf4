#pragma once
// Small reading helpers shared by the reply records: defaults for missing members, lists built
// from arrays, and the two ways a record reads a date member.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "backend/records/ParseHelper.h"
#include "engine/json/Json.h"

namespace zavik::recordjson {

// The member's text, or the record's own default when the member is missing (or was "").
inline std::string TextOr(const engine::JsonNode& node, std::string_view fallback) {
    return node.IsAbsent() ? std::string(fallback) : node.AsText();
}

inline int IntOr(const engine::JsonNode& node, int fallback) {
    return node.IsAbsent() ? fallback : node.AsInt();
}

// One T per child of an array (or member of an object), in order; empty for anything else.
template <class T>
std::vector<T> ListOf(const engine::JsonNode& array) {
    std::vector<T> out;
    const int n = array.Count();
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out.emplace_back(array[i]);
    return out;
}

// The entries of an array that are not Hidden, ordered by Priority; entries of equal priority
// keep the array's order.
template <class T>
std::vector<T> VisibleByPriority(const engine::JsonNode& array) {
    std::vector<T> out;
    for (int i = 0; i < array.Count(); ++i) {
        T entry(array[i]);
        if (!entry.Hidden) out.push_back(std::move(entry));
    }
    std::stable_sort(out.begin(), out.end(), [](const T& a, const T& b) { return a.Priority < b.Priority; });
    return out;
}

// A date read through the member's text: missing gives the fallback date.
inline DateTime DateOf(const engine::JsonNode& node) {
    return ParseHelper::DecodeDateTime(node.AsText());
}
// A date read through the member's nullable text: missing gives the current time.
inline DateTime NullableDateOf(const engine::JsonNode& node) {
    return ParseHelper::DecodeDateTime(node.AsNullableText());
}

}  // namespace zavik::recordjson

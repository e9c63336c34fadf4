#pragma once
// Enums in JSON travel as their member names or their numbers. A record gives a table of its
// enum's members once and reads and writes through it:
//
//   inline constexpr engine::EnumEntry<League> kLeagueNames[] = {{League::newbie, "newbie"}, ...};
//   League l = engine::EnumFromNode(node["league"], kLeagueNames, League::newbie);
//   json.Set("league", engine::EnumToName(l, kLeagueNames));
//
// Names match exactly (letter case counts); a number matches the member with that value.
// Anything else gives the caller's fallback, so an unknown value never becomes an enum value the
// code does not handle.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/json/Json.h"

namespace engine {

template <class E>
struct EnumEntry {
    E value;
    std::string_view name;
};

namespace detail {
// Optional sign and decimal digits with white space around them, as numbers read everywhere.
inline bool ParseEnumNumber(std::string_view text, long long& out) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > 10) return false;
    long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = negative ? -v : v;
    return true;
}
}  // namespace detail

template <class E>
std::optional<E> EnumFromText(std::string_view text, std::span<const EnumEntry<E>> table) {
    for (const auto& e : table)
        if (e.name == text) return e.value;
    long long number = 0;
    if (detail::ParseEnumNumber(text, number)) {
        for (const auto& e : table)
            if (static_cast<long long>(e.value) == number) return e.value;
    }
    return std::nullopt;
}

template <class E, std::size_t N>
std::optional<E> EnumFromText(std::string_view text, const EnumEntry<E> (&table)[N]) {
    return EnumFromText<E>(text, std::span<const EnumEntry<E>>(table, N));
}

template <class E, std::size_t N>
E EnumFromText(std::string_view text, const EnumEntry<E> (&table)[N], E fallback) {
    return EnumFromText<E>(text, std::span<const EnumEntry<E>>(table, N)).value_or(fallback);
}

template <class E, std::size_t N>
E EnumFromNode(const JsonNode& node, const EnumEntry<E> (&table)[N], E fallback) {
    return EnumFromText(node.AsText(), table, fallback);
}

// An enum that travels as a number: the member with that value, else the fallback.
template <class E, std::size_t N>
E EnumFromInt(int number, const EnumEntry<E> (&table)[N], E fallback) {
    for (const auto& e : table)
        if (static_cast<long long>(e.value) == number) return e.value;
    return fallback;
}

// The member's name; its number as text when the table lacks it.
template <class E>
std::string EnumToName(E value, std::span<const EnumEntry<E>> table) {
    for (const auto& e : table)
        if (e.value == value) return std::string(e.name);
    return std::to_string(static_cast<long long>(value));
}

template <class E, std::size_t N>
std::string EnumToName(E value, const EnumEntry<E> (&table)[N]) {
    return EnumToName<E>(value, std::span<const EnumEntry<E>>(table, N));
}

}  // namespace engine

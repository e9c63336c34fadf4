#pragma once
// The rank of a card. rank_I marks a hidden card whose face the receiver may not see; there is
// no member with the number 1. Ranks travel in JSON by member name.

#include "engine/json/JsonEnum.h"

#include <string_view>

namespace zavik {

enum class CardRank : int {
    rank_I = 0,
    rank_2 = 2,
    rank_3 = 3,
    rank_4 = 4,
    rank_5 = 5,
    rank_6 = 6,
    rank_7 = 7,
    rank_8 = 8,
    rank_9 = 9,
    rank_10 = 10,
    rank_J = 11,
    rank_Q = 12,
    rank_K = 13,
    rank_A = 14,
};

inline constexpr engine::EnumEntry<CardRank> kCardRankNames[] = {
    {CardRank::rank_I, "rank_I"},   {CardRank::rank_2, "rank_2"}, {CardRank::rank_3, "rank_3"},
    {CardRank::rank_4, "rank_4"},   {CardRank::rank_5, "rank_5"}, {CardRank::rank_6, "rank_6"},
    {CardRank::rank_7, "rank_7"},   {CardRank::rank_8, "rank_8"}, {CardRank::rank_9, "rank_9"},
    {CardRank::rank_10, "rank_10"}, {CardRank::rank_J, "rank_J"}, {CardRank::rank_Q, "rank_Q"},
    {CardRank::rank_K, "rank_K"},   {CardRank::rank_A, "rank_A"},
};

// The member name ("rank_A"); "rank_I" for a value that names no member.
std::string_view CardRankName(CardRank rank);

// Only an exact member name reads: a rank is never guessed from a number.
bool TryParseCardRank(std::string_view text, CardRank& out);

}  // namespace zavik

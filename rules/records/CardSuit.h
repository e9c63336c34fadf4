#pragma once
// The suit of a card. suit_I marks a hidden card, and the trump suit before a deal. Suit numbers
// 1 to 4 are also the order in which a deck is generated. Suits travel in JSON by member name.

#include "engine/json/JsonEnum.h"

#include <string_view>

namespace zavik {

enum class CardSuit : int {
    suit_I = 0,
    suit_H = 1,  // hearts
    suit_D = 2,  // diamonds
    suit_C = 3,  // clubs
    suit_S = 4,  // spades
};

inline constexpr engine::EnumEntry<CardSuit> kCardSuitNames[] = {
    {CardSuit::suit_I, "suit_I"}, {CardSuit::suit_H, "suit_H"}, {CardSuit::suit_D, "suit_D"},
    {CardSuit::suit_C, "suit_C"}, {CardSuit::suit_S, "suit_S"},
};

// The member name ("suit_S"); "suit_I" for a value that names no member.
std::string_view CardSuitName(CardSuit suit);

// Only an exact member name reads.
bool TryParseCardSuit(std::string_view text, CardSuit& out);

}  // namespace zavik

/*
 * Converts suits to member names and back by scanning kCardSuitNames; a text that matches no name
 * leaves the output suit untouched.
 */
#include "rules/records/CardSuit.h"

namespace zavik {

std::string_view CardSuitName(CardSuit suit) {
    for (const auto& e : kCardSuitNames)
        if (e.value == suit) return e.name;
    return "suit_I";
}

bool TryParseCardSuit(std::string_view text, CardSuit& out) {
    for (const auto& e : kCardSuitNames)
        if (e.name == text) {
            out = e.value;
            return true;
        }
    return false;
}

}  // namespace zavik

/*
 * Converts ranks to member names and back by scanning kCardRankNames; a text that matches no name
 * leaves the output rank untouched.
 */
#include "rules/records/CardRank.h"

namespace zavik {

std::string_view CardRankName(CardRank rank) {
    for (const auto& e : kCardRankNames)
        if (e.value == rank) return e.name;
    return "rank_I";
}

bool TryParseCardRank(std::string_view text, CardRank& out) {
    for (const auto& e : kCardRankNames)
        if (e.name == text) {
            out = e.value;
            return true;
        }
    return false;
}

}  // namespace zavik

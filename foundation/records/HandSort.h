// The orders in which the main hand is laid out; stored by member name in the preferences.
#pragma once

#include "engine/json/JsonEnum.h"

namespace zavik {

enum class HandSort {
    BySuit = 0,
    BySuitInv = 1,
    ByRank = 2,
    ByRankInv = 3,
    ByRankAndTrumps = 4,
    ByRankAndTrumpsInv = 5
};

inline constexpr engine::EnumEntry<HandSort> kHandSortNames[] = {
    {HandSort::BySuit, "BySuit"},
    {HandSort::BySuitInv, "BySuitInv"},
    {HandSort::ByRank, "ByRank"},
    {HandSort::ByRankInv, "ByRankInv"},
    {HandSort::ByRankAndTrumps, "ByRankAndTrumps"},
    {HandSort::ByRankAndTrumpsInv, "ByRankAndTrumpsInv"},
};

}  // namespace zavik

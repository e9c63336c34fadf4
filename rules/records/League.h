#pragma once
// The leagues of the rating ladder. A seat of a match snapshot carries its player's league as a
// number ("league"); the profile records use the same enumeration.

#include "engine/json/JsonEnum.h"

namespace zavik {

enum class League : int {
    newbie = 0,
    bronze = 1,
    silver = 2,
    gold = 3,
    platinum = 4,
    diamond = 5,
    master = 6,
};

inline constexpr engine::EnumEntry<League> kLeagueNames[] = {
    {League::newbie, "newbie"},     {League::bronze, "bronze"},   {League::silver, "silver"}, {League::gold, "gold"},
    {League::platinum, "platinum"}, {League::diamond, "diamond"}, {League::master, "master"},
};

}  // namespace zavik

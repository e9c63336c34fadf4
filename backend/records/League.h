#pragma once
// The paid account groups, and the league enumeration the profile records share with the match
// records; both travel as numbers in profile replies.
#include "engine/json/JsonEnum.h"
#include "rules/records/League.h"

namespace zavik {

enum class PayedGroup { Normal = 0, Premium = 1, VIP = 2 };

inline constexpr engine::EnumEntry<PayedGroup> kPayedGroupNames[] = {
    {PayedGroup::Normal, "Normal"}, {PayedGroup::Premium, "Premium"}, {PayedGroup::VIP, "VIP"}};

// A league sent as a number; numbers outside the enumeration read as newbie.
inline League LeagueFromInt(int number) {
    return engine::EnumFromInt(number, kLeagueNames, League::newbie);
}

}  // namespace zavik

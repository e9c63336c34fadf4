#pragma once
// The offline bots' level, chosen in the single-player menu; never on the wire. Simple selects the
// simple bot, every other level the plain bot.

#include "engine/json/JsonEnum.h"

namespace zavik {

enum class BotLevel : int {
    Random = 0,
    Simple = 1,
    Medium = 2,
    Hard = 3,
};

inline constexpr engine::EnumEntry<BotLevel> kBotLevelNames[] = {
    {BotLevel::Random, "Random"}, {BotLevel::Simple, "Simple"}, {BotLevel::Medium, "Medium"}, {BotLevel::Hard, "Hard"}};

}  // namespace zavik

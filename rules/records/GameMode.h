#pragma once
// What is at stake at a table ("gamemode", a number): coins in rating games, chips in free rooms.
// Offline matches run as Free.

#include "engine/json/JsonEnum.h"

namespace zavik {

enum class GameMode : int {
    Rating = 0,
    Free = 1,
};

inline constexpr engine::EnumEntry<GameMode> kGameModeNames[] = {{GameMode::Rating, "Rating"},
                                                                 {GameMode::Free, "Free"}};

}  // namespace zavik

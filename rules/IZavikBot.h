#pragma once
// A bot that plays a seat of an offline match. It is asked for one decision at a time and keeps
// no state, so one bot object serves every bot seat of a match.

#include "rules/BotAction.h"

namespace zavik {

class GameState;

class IZavikBot {
public:
    virtual ~IZavikBot() = default;

    // The decision of the attacking seat `position`: Hit, Pass or Skip.
    virtual BotAction Attack(const GameState& gameState, int position) = 0;

    // The decision of the seat gameState.Defender: Passing, Cover, Grab or Skip.
    virtual BotAction Defend(const GameState& gameState) = 0;
};

}  // namespace zavik

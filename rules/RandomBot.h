#pragma once
// The plain bot, used for the levels Random, Medium and Hard: it always takes the first card that
// fits, in the order of the state's card list. It transfers whenever it may and holds a card of
// the attacked rank, covers with the first card that beats an uncovered hit, and grabs otherwise.

#include "rules/IZavikBot.h"

namespace zavik {

class RandomBot final : public IZavikBot {
public:
    BotAction Attack(const GameState& gameState, int position) override;
    BotAction Defend(const GameState& gameState) override;
};

}  // namespace zavik

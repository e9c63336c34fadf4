#pragma once
// The plain bot, used for the levels Random, Medium and Hard: it always takes the first card that
// fits, in the order of the state's card list. It transfers whenever it may and holds a card of
// the attacked rank, covers with the first card that beats an uncovered hit, and grabs otherwise.
//
// Plain bots alone would repeat an end game for ever once the same cards go round the table
// (see BotLeadMemory): led to a position it has led from before, the bot leads the next card of
// its hand in list order instead, one card further each time. So one object serves every bot
// seat of one match, and two matches played at once need one each.

#include "rules/BotLeadMemory.h"
#include "rules/IZavikBot.h"

namespace zavik {

class RandomBot final : public IZavikBot {
public:
    BotAction Attack(const GameState& gameState, int position) override;
    BotAction Defend(const GameState& gameState) override;

private:
    BotLeadMemory _leads;
};

}  // namespace zavik

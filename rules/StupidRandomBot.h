#pragma once
// The simple bot, used for the level Simple: it orders its cards weakest first, defends only when
// it can beat every uncovered hit with cards of its own (and only then considers a transfer),
// and picks among a few candidate cards at random, keeping its strong cards back.
//
// Its choices can all be one card, so simple bots alone could repeat an end game for ever too
// (see BotLeadMemory): led to a position it has led from before, the bot leads the next card of
// its hand, weakest first, one card further each time. One object serves every bot seat of one
// match; two matches played at once need one each.

#include "rules/BotLeadMemory.h"
#include "rules/IZavikBot.h"

#include <optional>

namespace zavik {

class IRandomSource;

class StupidRandomBot final : public IZavikBot {
public:
    explicit StupidRandomBot(IRandomSource& random) : _random(random) {}

    BotAction Attack(const GameState& gameState, int position) override;
    BotAction Defend(const GameState& gameState) override;

private:
    IRandomSource& _random;
    BotLeadMemory _leads;
};

}  // namespace zavik

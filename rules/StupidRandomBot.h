#pragma once
// The simple bot, used for the level Simple: it orders its cards weakest first, defends only when
// it can beat every uncovered hit with cards of its own (and only then considers a transfer),
// and picks among a few candidate cards at random, keeping its strong cards back.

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
};

}  // namespace zavik

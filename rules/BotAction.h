#pragma once
// One decision of a bot: the action, the card to lay (Passing, Hit, Cover) and the slot to
// cover (Cover). The engine performs it without passing it through the move checks.

#include "rules/GameAction.h"

#include <string>
#include <utility>

namespace zavik {

struct BotAction {
    zavik::GameAction GameAction = zavik::GameAction::Skip;
    std::string CardId;     // empty when the action lays no card
    int TablePosition = 0;  // the slot to cover; 0 unless Cover

    BotAction() = default;
    BotAction(zavik::GameAction action, std::string cardId, int tablePosition)
        : GameAction(action), CardId(std::move(cardId)), TablePosition(tablePosition) {}

    static BotAction Skip() { return {}; }

    bool operator==(const BotAction&) const = default;
};

}  // namespace zavik

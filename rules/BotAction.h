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
    // Where the card lies in the state's card list when the bot decided: a hint that spares the
    // engine a search by id; -1 when unknown. Not part of the decision's identity.
    int CardIndex = -1;

    BotAction() = default;
    BotAction(zavik::GameAction action, std::string cardId, int tablePosition, int cardIndex = -1)
        : GameAction(action), CardId(std::move(cardId)), TablePosition(tablePosition), CardIndex(cardIndex) {}

    static BotAction Skip() { return {}; }

    bool operator==(const BotAction& other) const {
        return GameAction == other.GameAction && CardId == other.CardId && TablePosition == other.TablePosition;
    }
};

}  // namespace zavik

#include "rules/RandomBot.h"

#include "rules/BotCards.h"
#include "rules/GameHelper.h"
#include "rules/GameState.h"

#include <string>

namespace zavik {

namespace {

BotAction WithCard(GameAction action, const GameState& state, int index, int tablePosition = 0) {
    // The id is appended to the action's empty text: one copy of its characters.
    BotAction decision(action, std::string(), tablePosition, index);
    const std::string_view id = state.Cards.IdOf(static_cast<std::size_t>(index));
    decision.CardId.append(id.data(), id.size());
    return decision;
}

}  // namespace

BotAction RandomBot::Defend(const GameState& gameState) {
    const int defender = gameState.Defender;
    const BotCards cards(gameState.Cards, defender, gameState.TrumpSuit);
    if (gameState.CardsGrabbed || cards.hand.empty() || cards.uncovered.empty()) return BotAction::Skip();

    if (GameHelper::IsPassingAllowed(gameState, defender)) {
        // The first hand card whose rank some uncovered hit has.
        for (int card : cards.hand)
            if (cards.RankUncovered(card)) return WithCard(GameAction::Passing, gameState, card);
    }

    for (int card : cards.hand)
        for (int hit : cards.uncovered)
            if (cards.Beats(card, hit))
                return WithCard(GameAction::Cover, gameState, card, cards.Cell(hit).TablePosition);

    return BotAction(GameAction::Grab, std::string(), 0);
}

BotAction RandomBot::Attack(const GameState& gameState, int position) {
    const BotCards cards(gameState.Cards, position, gameState.TrumpSuit, BotCards::AttackView{});
    if (cards.hand.empty()) return BotAction::Skip();

    if (GameHelper::IsHitAllowed(gameState)) {
        if (cards.tableCount == 0) {
            // The first card of the hand; from a position led from before, the next one each time.
            const std::size_t turn = static_cast<std::size_t>(_leads.TimesLedBefore(gameState, position));
            return WithCard(GameAction::Hit, gameState, cards.hand.index[turn % cards.hand.count]);
        }
        for (int card : cards.hand)
            if (cards.RankOnTable(card)) return WithCard(GameAction::Hit, gameState, card);
    }

    if (!GameHelper::HasPass(gameState, position) && GameHelper::IsPassAllowed(gameState))
        return BotAction(GameAction::Pass, std::string(), 0);
    return BotAction::Skip();
}

}  // namespace zavik

/*
 * Judges a move by chaining tests that stop at the first failure: phase and seat, then role,
 * ownership and table state, then the card itself. ValidateHitCard, ValidateCoverCard and
 * ValidatePassigCard make only the last test, so a direct caller must settle turn and ownership
 * itself. Hand and table cards share one list and are told apart by Position.
 */
#include "rules/ValidationHelper.h"

#include "rules/DeckHelper.h"
#include "rules/GameHelper.h"
#include "rules/GameState.h"

namespace zavik {

namespace {

// The checks every move of the seat starts with: the round is in play and a person, not a bot,
// plays the seat.
bool SeatMayMove(const GameState& s) {
    return s.GamePhase == GamePhase::Action && !GameHelper::IsControlledByBot(s, s.Position);
}

}  // namespace

bool ValidationHelper::ValidateHit(const GameState& gameState, std::string_view cardId) {
    // HasCard matters most on an opening hit: ValidateHitCard accepts any id while the table is
    // empty.
    return SeatMayMove(gameState) && DeckHelper::HasCard(gameState.Cards, gameState.Position, cardId) &&
           GameHelper::IsAttackAllowed(gameState, gameState.Position) && GameHelper::IsHitAllowed(gameState) &&
           ValidateHitCard(gameState, cardId);
}

bool ValidationHelper::ValidateHitCard(const GameState& gameState, std::string_view cardId) {
    const CardList& cards = gameState.Cards;
    if (cards.TableCount() == 0) return true;
    const int index = cards.IndexOfId(cardId);
    if (index < 0) return false;
    const std::uint8_t rank = cards.Cell(index).RankValue;
    // Covered and covering cards count alike: a 6 beaten by a 9 lets both sixes and nines be
    // thrown in.
    for (const CardCell& c : cards.Cells())
        if (c.Position == kPositionTable && c.RankValue == rank) return true;
    return false;
}

bool ValidationHelper::ValidateCover(const GameState& gameState, std::string_view cardId, int tablePosition) {
    return SeatMayMove(gameState) && DeckHelper::HasCard(gameState.Cards, gameState.Position, cardId) &&
           gameState.Position == gameState.Defender && ValidateCoverCard(gameState, cardId, tablePosition);
}

bool ValidationHelper::ValidateCoverCard(const GameState& gameState, std::string_view cardId, int tablePosition) {
    const CardList& cards = gameState.Cards;
    if (cards.TableCount() == 0) return false;
    const int index = cards.IndexOfId(cardId);
    if (index < 0) return false;
    const CardCell& card = cards.Cell(index);
    for (const CardCell& c : cards.Cells()) {
        if (c.Position != kPositionTable || c.TablePosition != tablePosition) continue;
        // Only the slot's hit, and only while nothing covers it yet.
        if (c.Covered != CardList::kLinkNone || c.Cover != CardList::kLinkNone) continue;
        if (BeatsCard(card.Rank(), card.Suit(), c.Rank(), c.Suit(), gameState.TrumpSuit)) return true;
    }
    return false;
}

bool ValidationHelper::ValidatePassing(const GameState& gameState, std::string_view cardId) {
    return SeatMayMove(gameState) && gameState.Perevodnoy && gameState.Position == gameState.Defender &&
           GameHelper::IsPassingAllowed(gameState, gameState.Position) &&
           DeckHelper::HasCard(gameState.Cards, gameState.Position, cardId) && ValidatePassigCard(gameState, cardId);
}

bool ValidationHelper::ValidatePassigCard(const GameState& gameState, std::string_view cardId) {
    const CardList& cards = gameState.Cards;
    // One covered hit makes the two counts differ and rules out a transfer for the rest of the
    // round's table.
    if (cards.TableCount() != cards.UncoveredCount()) return false;
    const int index = cards.IndexOfId(cardId);
    if (index < 0) return false;
    const std::uint8_t rank = cards.Cell(index).RankValue;
    // Every open hit must share the card's rank: against 8 and 8 another 8 passes, while against 8
    // and 9 no card can.
    for (const CardCell& c : cards.Cells())
        if (c.Position == kPositionTable && c.Covered == CardList::kLinkNone && c.Cover == CardList::kLinkNone &&
            c.RankValue != rank)
            return false;
    return true;
}

bool ValidationHelper::ValidateGrab(const GameState& gameState) {
    return SeatMayMove(gameState) && gameState.Position == gameState.Defender && !IsTableEmpty(gameState);
}

bool ValidationHelper::ValidatePass(const GameState& gameState) {
    const int seat = gameState.Position;
    // In step-by-step play only the current attacker may pass; otherwise any seat but the defender
    // may, once, until its pass is cleared.
    return SeatMayMove(gameState) && !gameState.HasPass(seat) && seat != gameState.Defender &&
           GameHelper::IsPassAllowed(gameState) && (!gameState.StepByStep || seat == gameState.CurrentAttacker);
}

bool ValidationHelper::IsTableEmpty(const GameState& gameState) {
    return gameState.Cards.TableCount() == 0;
}

int ValidationHelper::FindOptimalCardForCover(CardSuit trumpSuit, const std::vector<CardValue>& hitCards,
                                              const CardValue& coverCard) {
    int best = -1;
    // The strict comparison below keeps a cost of 100 out and the earlier of two equals in: for
    // costs 100, 12, 5, 5 the best goes from none to 12 to the first 5, so the third hit's slot is
    // returned.
    int bestCost = 100;
    for (const CardValue& hit : hitCards) {
        const int cost = coverCard.Diff(hit, trumpSuit);
        if (cost < bestCost) {
            bestCost = cost;
            best = hit.TablePosition;
        }
    }
    return best;
}

}  // namespace zavik

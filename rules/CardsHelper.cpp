/*
 * Picks out table cards by their cover links and orders cards by rank, suit and trump. The getters
 * share one filter, TableCards, which copies matching cards in list order and leaves the input
 * alone. SortCardsByWeight reorders the caller's vector in place, while the other sorts hand over
 * to overloads that also take a function giving the card of an element.
 */
#include "rules/CardsHelper.h"

#include <algorithm>

namespace zavik {

namespace {

template <class Keep>
std::vector<CardValue> TableCards(const std::vector<CardValue>& cards, Keep keep) {
    std::vector<CardValue> out;
    for (const CardValue& c : cards)
        if (c.Position == kPositionTable && keep(c)) out.push_back(c);
    return out;
}

bool IsUncovered(const CardValue& c) {
    return c.CoveredCardId == kNoCardLink && c.CoverCardId == kNoCardLink;
}

}  // namespace

std::vector<CardValue> CardsHelper::GetHitCards(const std::vector<CardValue>& cards) {
    return TableCards(cards, [](const CardValue& c) { return c.IsHitCard(); });
}

std::vector<CardValue> CardsHelper::GetCoverCards(const std::vector<CardValue>& cards) {
    return TableCards(cards, [](const CardValue& c) { return !c.IsHitCard(); });
}

std::vector<CardValue> CardsHelper::GetNotCoveredCards(const std::vector<CardValue>& cards) {
    return TableCards(cards, IsUncovered);
}

std::vector<CardValue> CardsHelper::GetCoveredCards(const std::vector<CardValue>& cards) {
    return TableCards(cards, [](const CardValue& c) { return c.IsHitCard() && c.CoverCardId != kNoCardLink; });
}

// Gives the size of GetHitCards for the same list without copying a card.
int CardsHelper::GetUnicTableSize(const std::vector<CardValue>& cards) {
    int n = 0;
    for (const CardValue& c : cards)
        if (c.Position == kPositionTable && c.IsHitCard()) ++n;
    return n;
}

bool CardsHelper::IsAllRanksEquals(const std::vector<CardValue>& cards) {
    // Comparing neighbours is enough, as equality carries along the list; an empty list or a
    // single card counts as equal.
    for (std::size_t i = 1; i < cards.size(); ++i)
        if (cards[i].Rank != cards[i - 1].Rank) return false;
    return true;
}

int CardsHelper::SortWeight(CardRank rank, CardSuit suit, CardSuit trumpSuit) {
    // The 20 lifts the trumps above the other suits: a trump 2 weighs 22, a plain ace 14.
    return static_cast<int>(rank) + (suit == trumpSuit ? 20 : 0);
}

void CardsHelper::SortCardsByWeight(std::vector<CardValue>& cards, CardSuit trumpSuit, bool minFirst) {
    // Plain cards of one rank weigh the same whatever their suit, and the stable sort keeps them
    // in their incoming order. The heavier card goes first when minFirst is true, the lighter one
    // when it is false.
    std::stable_sort(cards.begin(), cards.end(), [&](const CardValue& a, const CardValue& b) {
        const int wa = SortWeight(a.Rank, a.Suit, trumpSuit);
        const int wb = SortWeight(b.Rank, b.Suit, trumpSuit);
        return minFirst ? wa > wb : wa < wb;
    });
}

namespace {
// Hands back the same card by reference, so lists of plain CardValue can use the general sorts.
const CardValue& Itself(const CardValue& c) {
    return c;
}
}  // namespace

std::vector<CardValue> CardsHelper::SortCardsBySuit(std::vector<CardValue>& cards, CardSuit trumpSuit, bool minFirst) {
    return SortCardsBySuit(cards, trumpSuit, minFirst, Itself);
}

std::vector<CardValue> CardsHelper::SortCardsByRank(const std::vector<CardValue>& cards, CardSuit trumpSuit,
                                                    bool minFirst) {
    return SortCardsByRank(cards, trumpSuit, minFirst, Itself);
}

std::vector<CardValue> CardsHelper::SortCardsByRankAndTrumps(const std::vector<CardValue>& cards, CardSuit trumpSuit,
                                                             bool minFirst) {
    return SortCardsByRankAndTrumps(cards, trumpSuit, minFirst, Itself);
}

}  // namespace zavik

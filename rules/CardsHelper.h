#pragma once
// Queries over lists of cards: the cards on the table by kind, the number of occupied slots, and
// the sort orders of hands. The table queries look only at cards with position 2 and return
// copies in the input's order. Every sort is stable, so a seeded match always sorts alike.

#include "rules/CardValue.h"

#include <vector>

namespace zavik {

class CardsHelper {
public:
    static std::vector<CardValue> GetHitCards(const std::vector<CardValue>& cards);
    static std::vector<CardValue> GetCoverCards(const std::vector<CardValue>& cards);
    static std::vector<CardValue> GetNotCoveredCards(const std::vector<CardValue>& cards);
    static std::vector<CardValue> GetCoveredCards(const std::vector<CardValue>& cards);
    static int GetUnicTableSize(const std::vector<CardValue>& cards);
    // Every card has the rank of the one before it; true for an empty list.
    static bool IsAllRanksEquals(const std::vector<CardValue>& cards);
    // In place by Rank (+ 20 for the trump suit): weakest first unless `minFirst`.
    static void SortCardsByWeight(std::vector<CardValue>& cards, CardSuit trumpSuit, bool minFirst);
    // The weight key SortCardsByWeight orders by.
    static int SortWeight(CardRank rank, CardSuit suit, CardSuit trumpSuit);

    // Hand sort orders. Each returns a new list; reversed when `minFirst` is false.
    // Trumps high to low, then suits 1 to 4 each high to low; the trumps are also removed from
    // the list given.
    static std::vector<CardValue> SortCardsBySuit(std::vector<CardValue>& cards, CardSuit trumpSuit, bool minFirst);
    // Ace down to 2, one rank by suit 1 to 4; the trump suit plays no part.
    static std::vector<CardValue> SortCardsByRank(const std::vector<CardValue>& cards, CardSuit trumpSuit, bool minFirst);
    // Trumps high to low, then the others ace down to 2, one rank by suit 1 to 4.
    static std::vector<CardValue> SortCardsByRankAndTrumps(const std::vector<CardValue>& cards, CardSuit trumpSuit,
                                                           bool minFirst);
};

}  // namespace zavik

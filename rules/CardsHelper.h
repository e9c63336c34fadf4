#pragma once
// Queries over lists of cards: the cards on the table by kind, the number of occupied slots, and
// the sort orders of hands. The table queries look only at cards with position 2 and return
// copies in the input's order. Every sort is deterministic (the weight sort is stable), so a
// seeded match always sorts alike.

#include "rules/records/CardValue.h"

#include <algorithm>
#include <cstddef>
#include <utility>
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
    static std::vector<CardValue> SortCardsByRank(const std::vector<CardValue>& cards, CardSuit trumpSuit,
                                                  bool minFirst);
    // Trumps high to low, then the others ace down to 2, one rank by suit 1 to 4.
    static std::vector<CardValue> SortCardsByRankAndTrumps(const std::vector<CardValue>& cards, CardSuit trumpSuit,
                                                           bool minFirst);

    // The same orders over any list of card-like items, `value(item)` giving the item's card: the
    // table sorts its card objects with them. The in-place orders are an exchange sort (each
    // position against every later one), ranks descending or suits ascending.
    template <class T, class Value>
    static std::vector<T>& SortCardsOnlyByRank(std::vector<T>& cards, Value value) {
        return ExchangeSort(cards, [&](const T& a, const T& b) { return value(a).Rank < value(b).Rank; });
    }
    template <class T, class Value>
    static std::vector<T>& SortCardsOnlyBySuit(std::vector<T>& cards, Value value) {
        return ExchangeSort(cards, [&](const T& a, const T& b) { return value(b).Suit < value(a).Suit; });
    }
    template <class T, class Value>
    static std::vector<T> SortCardsBySuit(std::vector<T>& cards, CardSuit trumpSuit, bool minFirst, Value value) {
        std::vector<T> sorted;
        for (const T& c : cards)
            if (value(c).Suit == trumpSuit) sorted.push_back(c);
        SortCardsOnlyByRank(sorted, value);
        for (const T& trump : sorted)
            for (auto it = cards.begin(); it != cards.end(); ++it)
                if (value(*it).EqualsIdentity(value(trump))) {
                    cards.erase(it);
                    break;
                }
        for (int suit = 1; suit <= 4; ++suit) {
            std::vector<T> one;
            for (const T& c : cards)
                if (static_cast<int>(value(c).Suit) == suit) one.push_back(c);
            SortCardsOnlyByRank(one, value);
            sorted.insert(sorted.end(), one.begin(), one.end());
        }
        return WithUnusual(Oriented(std::move(sorted), minFirst), cards, value, [](const CardValue& c) {
            return static_cast<int>(c.Suit) < 1 || static_cast<int>(c.Suit) > 4;
        });
    }
    template <class T, class Value>
    static std::vector<T> SortCardsByRank(const std::vector<T>& cards, CardSuit /*trumpSuit*/, bool minFirst,
                                          Value value) {
        std::vector<T> sorted;
        AppendByRank(sorted, cards, value, [](const CardValue&) { return true; });
        return WithUnusual(Oriented(std::move(sorted), minFirst), cards, value, &UnusualRank);
    }
    template <class T, class Value>
    static std::vector<T> SortCardsByRankAndTrumps(const std::vector<T>& cards, CardSuit trumpSuit, bool minFirst,
                                                   Value value) {
        std::vector<T> sorted;
        for (const T& c : cards)
            if (value(c).Suit == trumpSuit) sorted.push_back(c);
        SortCardsOnlyByRank(sorted, value);
        AppendByRank(sorted, cards, value, [&](const CardValue& c) { return c.Suit != trumpSuit; });
        return WithUnusual(Oriented(std::move(sorted), minFirst), cards, value,
                           [&](const CardValue& c) { return c.Suit != trumpSuit && UnusualRank(c); });
    }

private:
    template <class T, class Swap>
    static std::vector<T>& ExchangeSort(std::vector<T>& cards, Swap swapWhen) {
        for (std::size_t i = 0; i < cards.size(); ++i)
            for (std::size_t j = i + 1; j < cards.size(); ++j)
                if (swapWhen(cards[i], cards[j])) std::swap(cards[i], cards[j]);
        return cards;
    }
    // For rank 14 down to 2, the kept cards of that rank in suit order.
    template <class T, class Value, class Keep>
    static void AppendByRank(std::vector<T>& out, const std::vector<T>& cards, Value value, Keep keep) {
        for (int rank = 14; rank >= 2; --rank) {
            std::vector<T> one;
            for (const T& c : cards)
                if (static_cast<int>(value(c).Rank) == rank && keep(value(c))) one.push_back(c);
            SortCardsOnlyBySuit(one, value);
            out.insert(out.end(), one.begin(), one.end());
        }
    }
    static bool UnusualRank(const CardValue& c) {
        return static_cast<int>(c.Rank) < 2 || static_cast<int>(c.Rank) > 14;
    }
    // Cards the orders have no place for (a dealt card whose value is still empty) go at the end,
    // in the order given, so a sort never loses a card.
    template <class T, class Value, class Unusual>
    static std::vector<T> WithUnusual(std::vector<T> sorted, const std::vector<T>& cards, Value value,
                                      Unusual unusual) {
        for (const T& c : cards)
            if (unusual(value(c))) sorted.push_back(c);
        return sorted;
    }
    template <class T>
    static std::vector<T> Oriented(std::vector<T> cards, bool minFirst) {
        if (!minFirst) std::reverse(cards.begin(), cards.end());
        return cards;
    }
};

}  // namespace zavik

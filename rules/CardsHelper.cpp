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

bool IsUncovered(const CardValue& c) { return c.CoveredCardId == kNoCardLink && c.CoverCardId == kNoCardLink; }

int RankOf(const CardValue& c) { return static_cast<int>(c.Rank); }
int SuitOf(const CardValue& c) { return static_cast<int>(c.Suit); }

// Rank from ace down, one rank by suit 1 to 4.
bool RankThenSuit(const CardValue& a, const CardValue& b) {
    if (RankOf(a) != RankOf(b)) return RankOf(a) > RankOf(b);
    return SuitOf(a) < SuitOf(b);
}

std::vector<CardValue> Oriented(std::vector<CardValue> cards, bool minFirst) {
    if (!minFirst) std::reverse(cards.begin(), cards.end());
    return cards;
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

int CardsHelper::GetUnicTableSize(const std::vector<CardValue>& cards) {
    int n = 0;
    for (const CardValue& c : cards)
        if (c.Position == kPositionTable && c.IsHitCard()) ++n;
    return n;
}

bool CardsHelper::IsAllRanksEquals(const std::vector<CardValue>& cards) {
    for (std::size_t i = 1; i < cards.size(); ++i)
        if (cards[i].Rank != cards[i - 1].Rank) return false;
    return true;
}

int CardsHelper::SortWeight(CardRank rank, CardSuit suit, CardSuit trumpSuit) {
    return static_cast<int>(rank) + (suit == trumpSuit ? 20 : 0);
}

void CardsHelper::SortCardsByWeight(std::vector<CardValue>& cards, CardSuit trumpSuit, bool minFirst) {
    std::stable_sort(cards.begin(), cards.end(), [&](const CardValue& a, const CardValue& b) {
        const int wa = SortWeight(a.Rank, a.Suit, trumpSuit);
        const int wb = SortWeight(b.Rank, b.Suit, trumpSuit);
        return minFirst ? wa > wb : wa < wb;
    });
}

std::vector<CardValue> CardsHelper::SortCardsBySuit(std::vector<CardValue>& cards, CardSuit trumpSuit, bool minFirst) {
    std::vector<CardValue> sorted;
    sorted.reserve(cards.size());
    auto byRankDown = [](const CardValue& a, const CardValue& b) { return RankOf(a) > RankOf(b); };
    std::vector<CardValue> trumps;
    std::vector<CardValue> rest;
    for (CardValue& c : cards) (c.Suit == trumpSuit ? trumps : rest).push_back(c);
    std::stable_sort(trumps.begin(), trumps.end(), byRankDown);
    sorted.insert(sorted.end(), trumps.begin(), trumps.end());
    for (int suit = 1; suit <= 4; ++suit) {
        std::vector<CardValue> one;
        for (const CardValue& c : rest)
            if (SuitOf(c) == suit) one.push_back(c);
        std::stable_sort(one.begin(), one.end(), byRankDown);
        sorted.insert(sorted.end(), one.begin(), one.end());
    }
    // The trump cards leave the list given.
    cards = std::move(rest);
    return Oriented(std::move(sorted), minFirst);
}

std::vector<CardValue> CardsHelper::SortCardsByRank(const std::vector<CardValue>& cards, CardSuit /*trumpSuit*/,
                                                    bool minFirst) {
    std::vector<CardValue> sorted = cards;
    std::stable_sort(sorted.begin(), sorted.end(), RankThenSuit);
    return Oriented(std::move(sorted), minFirst);
}

std::vector<CardValue> CardsHelper::SortCardsByRankAndTrumps(const std::vector<CardValue>& cards, CardSuit trumpSuit,
                                                             bool minFirst) {
    std::vector<CardValue> trumps;
    std::vector<CardValue> rest;
    for (const CardValue& c : cards) (c.Suit == trumpSuit ? trumps : rest).push_back(c);
    auto byRankDown = [](const CardValue& a, const CardValue& b) { return RankOf(a) > RankOf(b); };
    std::stable_sort(trumps.begin(), trumps.end(), byRankDown);
    std::stable_sort(rest.begin(), rest.end(), RankThenSuit);
    trumps.insert(trumps.end(), rest.begin(), rest.end());
    return Oriented(std::move(trumps), minFirst);
}

}  // namespace zavik

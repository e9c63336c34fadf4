// The hand orders never lose a card: a card outside the usual ranks and suits (a dealt card whose
// value is still empty) goes to the end of every order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "rules/CardsHelper.h"

namespace zavik {
namespace {

// Every id is followed by a space, the last one too, which is why the expected texts end in a
// space.
std::string Ids(const std::vector<CardValue>& cards) {
    std::string out;
    for (const CardValue& c : cards) out += std::string(c.Id.view()) + " ";
    return out;
}

TEST(HandSortUnusualCards, EveryOrderKeepsEveryCard) {
    // Two kinds of unusual card: "hidden" lacks both rank and suit, "noRank" lacks only the rank
    // and still has a suit to be sorted by.
    const std::vector<CardValue> hand = {
        CardValue("7H", CardRank::rank_7, CardSuit::suit_H),
        CardValue("hidden", CardRank::rank_I, CardSuit::suit_I),
        CardValue("KS", CardRank::rank_K, CardSuit::suit_S),
        CardValue("noRank", CardRank::rank_I, CardSuit::suit_D),
    };
    struct Case {
        const char* name;
        std::function<std::vector<CardValue>(std::vector<CardValue>&)> sort;
        std::string expected;
    };
    const CardSuit trump = CardSuit::suit_H;
    // By suit, noRank takes its place among the diamonds and only hidden goes last. By rank, both
    // unusual cards go last in their dealt order. The flag turns round only the usual cards: with
    // trumps counted, 7H beats KS, so true gives 7H first and false gives KS first, yet the tail
    // stays "hidden noRank" both times.
    const Case cases[] = {
        {"BySuit", [&](std::vector<CardValue>& c) { return CardsHelper::SortCardsBySuit(c, trump, true); },
         "7H noRank KS hidden "},
        {"BySuitInv", [&](std::vector<CardValue>& c) { return CardsHelper::SortCardsBySuit(c, trump, false); },
         "KS noRank 7H hidden "},
        {"ByRank", [&](std::vector<CardValue>& c) { return CardsHelper::SortCardsByRank(c, trump, true); },
         "KS 7H hidden noRank "},
        {"ByRankInv", [&](std::vector<CardValue>& c) { return CardsHelper::SortCardsByRank(c, trump, false); },
         "7H KS hidden noRank "},
        {"ByRankAndTrumps",
         [&](std::vector<CardValue>& c) { return CardsHelper::SortCardsByRankAndTrumps(c, trump, true); },
         "7H KS hidden noRank "},
        {"ByRankAndTrumpsInv",
         [&](std::vector<CardValue>& c) { return CardsHelper::SortCardsByRankAndTrumps(c, trump, false); },
         "KS 7H hidden noRank "},
    };
    for (const Case& c : cases) {
        // The sorts take a list they may change, so each case gets its own copy of the dealt hand.
        std::vector<CardValue> given = hand;
        EXPECT_EQ(Ids(c.sort(given)), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace zavik

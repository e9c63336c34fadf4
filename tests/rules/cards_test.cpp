// Card tests: beating, cover cost, weight bands, codes, the JSON form, and the table queries and
// sort orders of CardsHelper.

#include "rules/CardsHelper.h"
#include "rules/records/CardValue.h"

#include "engine/json/Json.h"
#include "state_fixture.h"

#include <gtest/gtest.h>

namespace zavik {
namespace {

using test::C;

// The card asked is the one that would be laid on top, and the trump suit is passed in, so the
// same pair gives opposite answers when swapped: QH over KH fails while KH over QH holds. Spades
// are trump in each case.
TEST(CardsBeat, IsCoverFollowsSuitAndTrump) {
    struct Case {
        const char* card;
        const char* other;
        bool beats;
    } cases[] = {
        {"7S", "AH", true},                       // any trump beats a plain card
        {"AH", "6S", false},                      // a plain ace never beats a trump
        {"QH", "KH", false},                      // lower rank of the same suit
        {"KH", "QH", true},                       // higher rank of the same suit
        {"9H", "9H", false},                      // equal ranks of one suit
        {"AD", "6C", false},                      // two plain suits never beat each other
        {"6C", "AD", false}, {"AS", "KS", true},  // higher trump over trump
        {"6S", "7S", false},
    };
    // The message names the pair, because a failure inside a loop would otherwise not tell which
    // row broke.
    for (const Case& c : cases)
        EXPECT_EQ(C(c.card).IsCover(C(c.other), CardSuit::suit_S), c.beats) << c.card << " over " << c.other;
}

// A lower result marks the better target for a cover. A plain ten gives 40 and a trump ten gives
// -10, so making the target trump takes off 50. A pair that cannot beat gives 10000, far above
// both, and so loses any search for the smallest value.
TEST(CardsBeat, DiffPrefersHighTrumpsThenHighPlainCards) {
    const CardSuit trump = CardSuit::suit_S;
    EXPECT_EQ(C("AS").Diff(C("10H"), trump), 40);
    EXPECT_EQ(C("AS").Diff(C("10S"), trump), -10);
    EXPECT_EQ(C("JH").Diff(C("10H"), trump), 40);  // the covering card's own rank plays no part
    EXPECT_EQ(C("9H").Diff(C("10H"), trump), 10000);
    EXPECT_EQ(C("AH").Diff(C("6S"), trump), 10000);
}

// The pairs sit on both sides of a band edge. With trumps, band 2 starts at 9 in a deck of 36 (8S
// is 1, 9S is 2), at 7 in a deck of 52 and at J in a deck of 24. Plain cards reach 1 from Q, J and
// K in those decks. A deck of 32 has no bands, so even its trump ace weighs 0.
TEST(CardsBeat, WeightBandsPerDeckSize) {
    struct Case {
        int deck;
        const char* card;
        int weight;
    } cases[] = {
        {36, "8S", 1}, {36, "9S", 2}, {36, "QS", 2},  {36, "KS", 3}, {36, "AS", 3}, {36, "JH", 0},
        {36, "QH", 1}, {36, "6H", 0}, {52, "6S", 1},  {52, "7S", 2}, {52, "KS", 3}, {52, "10H", 0},
        {52, "JH", 1}, {52, "2S", 1}, {24, "10S", 1}, {24, "JS", 2}, {24, "QS", 2}, {24, "AS", 3},
        {24, "QH", 0}, {24, "KH", 1}, {32, "AS", 0},  {32, "AH", 0}, {32, "7S", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(C(c.card).Weight(c.deck, CardSuit::suit_S), c.weight) << c.deck << " " << c.card;
}

// The code joins rank and suit with a space and the id joins them with an underscore, so one
// cannot stand in for the other in a comparison.
TEST(CardsCode, CodesAndText) {
    EXPECT_EQ(C("AS").GetCode(), "rank_A suit_S");
    EXPECT_EQ(C("AS").Id, "rank_A_suit_S");
    EXPECT_EQ(C("10H").Id, "rank_10_suit_H");
    EXPECT_EQ(CardValue().GetCode(), CardValue::EmptyCode);
    // Only rank and suit are overwritten, and the id still names the ace. The empty code that
    // follows shows that GetCode reads rank and suit, not the id.
    CardValue hidden = C("AS");
    hidden.Rank = CardRank::rank_I;
    hidden.Suit = CardSuit::suit_I;
    EXPECT_EQ(hidden.GetCode(), CardValue::EmptyCode);
    CardValue onTable = C("QD", 2);
    onTable.TablePosition = 3;
    EXPECT_EQ(onTable.ToString(), "rank rank_Q, suit: suit_D, position: 2, table position: 3");
    EXPECT_TRUE(C("QD").IsHitCard());
    // Identity leaves the position out: the same queen with position 12 is still the same card.
    EXPECT_TRUE(C("QD").EqualsIdentity(C("QD", 12)));
    EXPECT_FALSE(C("QD").EqualsIdentity(C("QH")));
}

TEST(CardsJson, WritesTextsAndReadsBackTheSameCard) {
    CardValue card = C("10H", 11);
    card.Filled = false;
    card.WasShown = true;
    card.Mark = true;  // a scratch flag: never travels
    const engine::JsonNode json = card.ToJson();
    EXPECT_EQ(json.ToString(),
              R"({"id":"rank_10_suit_H","rank":"rank_10","suit":"suit_H","position":"11","table_position":"0",)"
              R"("covered_card_id":"0","cover_card_id":"0","filled":"False","was_shown":"True"})");
    CardValue back;
    // Reading starts from the printed text, not from the node in memory, so "11" must come back as
    // a number and "False" as a flag.
    ASSERT_TRUE(CardValue::FromJson(engine::JsonNode::Parse(json.ToString()), back));
    // The flag is not in the text and cannot come back, so it is cleared here before the whole
    // cards are compared.
    card.Mark = false;
    EXPECT_EQ(back, card);
}

// Rank and suit are the only required keys. The id stays empty when absent and is not rebuilt from
// them, and a plain JSON true is taken as well as the text "True".
TEST(CardsJson, ReadsLenientlyButNeedsRankAndSuitNames) {
    CardValue card;
    ASSERT_TRUE(
        CardValue::FromJson(engine::JsonNode::Parse(R"({"rank":"rank_J","suit":"suit_C","filled":true})"), card));
    EXPECT_EQ(card.Id, "");
    EXPECT_EQ(card.Position, 0);
    EXPECT_EQ(card.CoveredCardId, "");
    EXPECT_TRUE(card.Filled);
    EXPECT_FALSE(card.IsHitCard());  // a missing link is empty text, not "0"

    const char* bad[] = {
        R"({"rank":"rank_1","suit":"suit_C"})",
        R"({"rank":"rank_J","suit":"hearts"})",
        R"({"suit":"suit_C"})",
        R"({"rank":"rank_J"})",
        R"({"rank":"11","suit":"suit_C"})",  // numbers do not name a rank
    };
    for (const char* text : bad) {
        // A fresh string for each text keeps an earlier message from satisfying the check below.
        std::string error;
        EXPECT_FALSE(CardValue::FromJson(engine::JsonNode::Parse(text), card, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// The king and the eight carry the same unset links as an uncovered attack card. A query that
// looked at links without the position would return them too.
std::vector<CardValue> SampleTable() {
    // Slot 1: 7H covered by 9H; slot 2: 7C uncovered; a card in hand and one in the muck.
    CardValue h1 = C("7H", 2), c1 = C("9H", 2), h2 = C("7C", 2);
    // Both cards of a slot share its table position, which is why three table cards later count as
    // a table size of 2.
    h1.TablePosition = c1.TablePosition = 1;
    h2.TablePosition = 2;
    // One cover is recorded on both cards, each naming the other by id. Setting one side alone
    // would leave the pair half linked.
    h1.CoverCardId = c1.Id;
    c1.CoveredCardId = h1.Id;
    return {C("KS", 11), h1, c1, C("8D", 3), h2};
}

TEST(CardsHelperTable, QueriesLookOnlyAtTheTable) {
    const std::vector<CardValue> cards = SampleTable();
    auto ids = [](const std::vector<CardValue>& v) {
        std::string s;
        for (const CardValue& c : v) s += c.Id + " ";
        return s;
    };
    EXPECT_EQ(ids(CardsHelper::GetHitCards(cards)), "rank_7_suit_H rank_7_suit_C ");
    EXPECT_EQ(ids(CardsHelper::GetCoverCards(cards)), "rank_9_suit_H ");
    EXPECT_EQ(ids(CardsHelper::GetNotCoveredCards(cards)), "rank_7_suit_C ");
    EXPECT_EQ(ids(CardsHelper::GetCoveredCards(cards)), "rank_7_suit_H ");
    EXPECT_EQ(CardsHelper::GetUnicTableSize(cards), 2);
}

TEST(CardsHelperTable, AllRanksEqual) {
    // An empty list counts as all equal, so a caller that needs at least one card must check for
    // that itself.
    EXPECT_TRUE(CardsHelper::IsAllRanksEquals({}));
    EXPECT_TRUE(CardsHelper::IsAllRanksEquals({C("7H"), C("7S", 11)}));
    EXPECT_FALSE(CardsHelper::IsAllRanksEquals({C("7H"), C("7S"), C("8S")}));
}

// Both name prefixes, "rank_" and "suit_", are five characters long, so cutting at 5 turns rank_10
// and suit_H into 10H.
std::string Codes(const std::vector<CardValue>& v) {
    std::string s;
    for (const CardValue& c : v) {
        s += std::string(CardRankName(c.Rank)).substr(5) + std::string(CardSuitName(c.Suit)).substr(5) + " ";
    }
    return s;
}

// Twenty extra points put 6S at 26 and 7S at 27, above the plain ace, while the two nines tie.
TEST(CardsHelperSort, ByWeightCountsTrumpsTwentyHigherAndIsStable) {
    std::vector<CardValue> cards = {C("6S"), C("AH"), C("9C"), C("9D"), C("7S")};
    CardsHelper::SortCardsByWeight(cards, CardSuit::suit_S, false);
    EXPECT_EQ(Codes(cards), "9C 9D AH 6S 7S ");  // equal keys keep their order
    // The nines stay in the order 9C 9D here too, so the descending sort is not the ascending one
    // reversed.
    CardsHelper::SortCardsByWeight(cards, CardSuit::suit_S, true);
    EXPECT_EQ(Codes(cards), "7S 6S AH 9C 9D ");
}

TEST(CardsHelperSort, HandOrders) {
    const std::vector<CardValue> hand = {C("9H"), C("6S"), C("KD"), C("9C"), C("AS"), C("KH")};
    std::vector<CardValue> bySuitInput = hand;
    EXPECT_EQ(Codes(CardsHelper::SortCardsBySuit(bySuitInput, CardSuit::suit_S, true)), "AS 6S KH 9H KD 9C ");
    EXPECT_EQ(Codes(bySuitInput), "9H KD 9C KH ");  // the trumps leave the list given
    // A new copy is needed because the call above took the trumps out of its list.
    std::vector<CardValue> again = hand;
    EXPECT_EQ(Codes(CardsHelper::SortCardsBySuit(again, CardSuit::suit_S, false)), "9C KD 9H KH 6S AS ");
    // Sorting by rank gives trumps no lead, so 6S comes last. The kings come out as KH KD although
    // the hand holds KD first: the suit settles equal ranks.
    EXPECT_EQ(Codes(CardsHelper::SortCardsByRank(hand, CardSuit::suit_S, true)), "AS KH KD 9H 9C 6S ");
    EXPECT_EQ(Codes(CardsHelper::SortCardsByRankAndTrumps(hand, CardSuit::suit_S, true)), "AS 6S KH KD 9H 9C ");
    EXPECT_EQ(Codes(CardsHelper::SortCardsByRankAndTrumps(hand, CardSuit::suit_S, false)), "9C 9H KD KH 6S AS ");
}

// With hearts as trump the suit groups change place: hearts lead, then diamonds come before
// spades.
TEST(CardsHelperSort, HandOrdersWithHeartsTrump) {
    const std::vector<CardValue> hand = {C("7H"), C("KS"), C("7S"), C("AH"), C("9D")};
    const CardSuit hearts = CardSuit::suit_H;
    std::vector<CardValue> copy = hand;
    EXPECT_EQ(Codes(CardsHelper::SortCardsBySuit(copy, hearts, true)), "AH 7H 9D KS 7S ");
    copy = hand;
    EXPECT_EQ(Codes(CardsHelper::SortCardsBySuit(copy, hearts, false)), "7S KS 9D 7H AH ");
    EXPECT_EQ(Codes(CardsHelper::SortCardsByRank(hand, hearts, true)), "AH KS 9D 7H 7S ");
    // The sevens swap along with the direction, 7S now before 7H, so their order comes from the
    // suit and not from the hand.
    EXPECT_EQ(Codes(CardsHelper::SortCardsByRank(hand, hearts, false)), "7S 7H 9D KS AH ");
    EXPECT_EQ(Codes(CardsHelper::SortCardsByRankAndTrumps(hand, hearts, true)), "AH 7H KS 9D 7S ");
    // Without trumps: suit groups 1 to 4, each from high to low.
    std::vector<CardValue> plain = {C("7S"), C("9D"), C("KS"), C("6D")};
    EXPECT_EQ(Codes(CardsHelper::SortCardsBySuit(plain, hearts, true)), "9D 6D KS 7S ");
    std::vector<CardValue> empty;
    EXPECT_TRUE(CardsHelper::SortCardsBySuit(empty, hearts, true).empty());
    EXPECT_TRUE(CardsHelper::SortCardsByRank(empty, hearts, false).empty());
    EXPECT_TRUE(CardsHelper::SortCardsByRankAndTrumps(empty, hearts, true).empty());
}

// The sorts accept any item type when given a function that finds its card. The view numbers stand
// for 7H, KS, 7S, AH and 9D, so 41253 reads AH 7H KS 9D 7S, as for bare cards.
TEST(CardsHelperSort, CardLikeItemsSortThroughTheirCard) {
    // The table's card objects: a view number with the card it shows.
    struct CardObject {
        int view;
        CardValue Value;
    };
    // The written return type matters: without it the lambda would return a copy of the card on
    // every call.
    auto value = [](const CardObject& o) -> const CardValue& { return o.Value; };
    std::vector<CardObject> hand = {{1, C("7H")}, {2, C("KS")}, {3, C("7S")}, {4, C("AH")}, {5, C("9D")}};
    auto views = [](const std::vector<CardObject>& v) {
        std::string s;
        for (const CardObject& o : v) s += std::to_string(o.view);
        return s;
    };
    EXPECT_EQ(views(CardsHelper::SortCardsByRankAndTrumps(hand, CardSuit::suit_H, true, value)), "41253");
    EXPECT_EQ(views(CardsHelper::SortCardsByRank(hand, CardSuit::suit_H, true, value)), "42513");
    // The copy keeps the hand whole for the suit sort at the end, which removes the trumps from
    // the list it is given.
    std::vector<CardObject> copy = hand;
    EXPECT_EQ(views(CardsHelper::SortCardsOnlyByRank(copy, value)), "42513");
    EXPECT_EQ(views(CardsHelper::SortCardsOnlyBySuit(copy, value)), "41523");
    EXPECT_EQ(views(CardsHelper::SortCardsBySuit(hand, CardSuit::suit_H, false, value)), "32514");
    EXPECT_EQ(views(hand), "235");  // the trumps left the list given
}

}  // namespace
}  // namespace zavik

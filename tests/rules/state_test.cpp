// Rules-state tests: the offline deck, the shuffle, trump and deal, laying and covering, the
// refill order, snapshots for one seat, rebuilding a state from a message, and the compact card
// list's running counts.

#include "rules/DeckHelper.h"
#include "rules/GameHelper.h"
#include "rules/GameState.h"
#include "rules/SeededRandom.h"
#include "rules/records/CommandDTO.h"

#include "state_fixture.h"

#include <gtest/gtest.h>

#include <set>

namespace zavik {
namespace {

using test::C;
using test::Id;

TEST(StateDeck, GenerateDeckSizes) {
    struct Case {
        int size;
        int count;
        const char* first;
        const char* last;
    } cases[] = {
        {36, 36, "rank_6_suit_H", "rank_A_suit_S"},
        {24, 24, "rank_9_suit_H", "rank_A_suit_S"},
        {52, 52, "rank_2_suit_H", "rank_A_suit_S"},
        {32, 32, "rank_7_suit_H", "rank_A_suit_S"},
        {4, 4, "rank_A_suit_H", "rank_A_suit_S"},
        {3, 0, "", ""},
        {0, 0, "", ""},
        {-5, 0, "", ""},
        {56, 52, "rank_2_suit_H", "rank_A_suit_S"},  // never a card below the twos
    };
    for (const Case& c : cases) {
        const CardList deck = DeckHelper::GenerateDeck(c.size);
        ASSERT_EQ(static_cast<int>(deck.size()), c.count) << c.size;
        if (c.count == 0) continue;
        EXPECT_EQ(deck[0].Id, c.first) << c.size;
        EXPECT_EQ(deck[deck.size() - 1].Id, c.last) << c.size;
        std::set<std::string> ids;
        for (CardValue card : deck) {
            EXPECT_EQ(card.Position, 0);
            EXPECT_EQ(card.CoveredCardId, "0");
            EXPECT_EQ(card.CoverCardId, "0");
            EXPECT_FALSE(card.Filled || card.WasShown);
            EXPECT_GE(static_cast<int>(card.Rank), 2);
            ids.insert(card.Id.str());
        }
        EXPECT_EQ(static_cast<int>(ids.size()), c.count) << "every card once";
    }
    // The first four are the sixes in suit order.
    const CardList deck = DeckHelper::GenerateDeck(36);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(deck[i].Rank, CardRank::rank_6);
        EXPECT_EQ(static_cast<int>(deck[i].Suit), i + 1);
    }
    EXPECT_TRUE(DeckHelper::IsDeckSizeSupported(24));
    EXPECT_TRUE(DeckHelper::IsDeckSizeSupported(52));
    EXPECT_FALSE(DeckHelper::IsDeckSizeSupported(3));
    EXPECT_FALSE(DeckHelper::IsDeckSizeSupported(53));
}

TEST(StateDeck, ShuffleSwapsTheDrawnPairs) {
    CardList cards = DeckHelper::GenerateDeck(24);
    test::ScriptedRandom random{0, 5, 3, 3, 23, 0};
    DeckHelper::ShuffleCards(cards, 3, random);
    EXPECT_EQ(random.draws, 6);
    // (0,5): 9H<->10D; (3,3): nothing; (23,0): AS<->the 10D now at 0.
    EXPECT_EQ(cards[0].Id, "rank_A_suit_S");
    EXPECT_EQ(cards[5].Id, "rank_9_suit_H");
    EXPECT_EQ(cards[23].Id, "rank_10_suit_D");
    EXPECT_EQ(cards[3].Id, "rank_9_suit_S");
}

GameState Dealt(int roomSize, int deckSize, uint64_t seed) {
    GameState s;
    s.RoomSize = roomSize;
    s.DeckSize = deckSize;
    SeededRandom random(seed);
    s.Cards = DeckHelper::GenerateDeck(deckSize);
    DeckHelper::ShuffleCards(s.Cards, 500, random);
    DeckHelper::ResetCards(s.Cards);
    DeckHelper::PickTrump(s, random);
    DeckHelper::SetPlayersCardsPositions(s.Cards, roomSize);
    GameHelper::SetMinTrump(s);
    return s;
}

TEST(StateDeal, TrumpAndHands) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        const GameState four = Dealt(4, 36, seed);
        EXPECT_EQ(four.Cards.CountAt(kPositionDeck), 11);
        EXPECT_EQ(four.Cards.CountAt(kPositionTrump), 1);
        for (int seat = 1; seat <= 4; ++seat) EXPECT_EQ(four.Cards.HandCount(seat), 6);
        EXPECT_EQ(four.SavedTrump.Position, kPositionTrump);
        EXPECT_EQ(four.SavedTrump.Suit, four.TrumpSuit);
        EXPECT_EQ(DeckHelper::GetCardWithPosition(four.Cards, kPositionTrump).Id, four.SavedTrump.Id);

        // Six seats take every card: the trump card is dealt like any other.
        const GameState six = Dealt(6, 36, seed);
        EXPECT_EQ(six.Cards.CountAt(kPositionDeck), 0);
        EXPECT_EQ(six.Cards.CountAt(kPositionTrump), 0);
        EXPECT_EQ(six.SavedTrump.Position, kPositionDeck);
        EXPECT_GT(DeckHelper::GetCardWithId(six.Cards, six.SavedTrump.Id).Position, kPositionHandBase);
        // With every card dealt somebody holds a trump; the lowest one is found.
        ASSERT_FALSE(six.MinTrump.Id.empty());
        for (CardValue card : six.Cards) {
            if (card.Suit == six.TrumpSuit) {
                EXPECT_GE(card.Rank, six.MinTrump.Rank);
            }
        }
    }
    // The same seed deals the same match.
    EXPECT_EQ(Dealt(4, 36, 7).Cards, Dealt(4, 36, 7).Cards);
    EXPECT_FALSE(Dealt(4, 36, 7).Cards == Dealt(4, 36, 8).Cards);
}

TEST(StateDeal, DealStopsWhenTheDeckRunsOut) {
    CardList cards = DeckHelper::GenerateDeck(8);
    cards.SetPosition(7, kPositionTrump);
    DeckHelper::SetPlayersCardsPositions(cards, 2);
    EXPECT_EQ(cards.HandCount(1), 6);
    EXPECT_EQ(cards.HandCount(2), 1);
    EXPECT_EQ(cards.CountAt(kPositionTrump), 1);  // never dealt
}

TEST(StateMoves, HitCoverGrabAndMuck) {
    GameState s = test::MakeState(2);
    test::Roles(s, 1, 2);
    test::Hand(s, 1, {"7H", "7C"});
    test::Hand(s, 2, {"9H", "AS"});
    ASSERT_TRUE(DeckHelper::HitCard(s, Id("7H")));
    ASSERT_TRUE(DeckHelper::HitCard(s, Id("7C")));
    EXPECT_EQ(DeckHelper::GetCardWithId(s.Cards, Id("7C")).TablePosition, 2);
    EXPECT_FALSE(DeckHelper::HitCard(s, "no_such_card"));
    ASSERT_TRUE(DeckHelper::CoverCard(s, Id("9H"), 1));
    const CardValue hit = DeckHelper::GetCardWithId(s.Cards, Id("7H"));
    const CardValue cover = DeckHelper::GetCardWithId(s.Cards, Id("9H"));
    EXPECT_EQ(hit.CoverCardId, Id("9H"));
    EXPECT_EQ(cover.CoveredCardId, Id("7H"));
    EXPECT_EQ(cover.TablePosition, 1);
    EXPECT_TRUE(cover.WasShown);
    EXPECT_EQ(s.Cards.HitCount(), 2);
    EXPECT_EQ(s.Cards.UncoveredCount(), 1);

    // A slot whose hit is covered takes no third card, and nothing changes.
    const CardList before = s.Cards;
    EXPECT_FALSE(DeckHelper::CoverCard(s, Id("AS"), 1));
    EXPECT_FALSE(DeckHelper::CoverCard(s, Id("AS"), 9));
    EXPECT_EQ(s.Cards, before);

    // Without a grab the table stays; with it the table goes to the defender, shown flags kept.
    DeckHelper::GrabCards(s);
    EXPECT_EQ(s.Cards.TableCount(), 3);
    s.CardsGrabbed = true;
    DeckHelper::GrabCards(s);
    EXPECT_EQ(s.Cards.TableCount(), 0);
    EXPECT_EQ(s.Cards.HandCount(2), 4);
    const CardValue back = DeckHelper::GetCardWithId(s.Cards, Id("7H"));
    EXPECT_EQ(back.TablePosition, 0);
    EXPECT_EQ(back.CoverCardId, "0");
    EXPECT_TRUE(back.WasShown);

    ASSERT_TRUE(DeckHelper::HitCard(s, Id("AS")));
    DeckHelper::TableToMuck(s);
    EXPECT_EQ(DeckHelper::GetCardWithId(s.Cards, Id("AS")).Position, kPositionMuck);
    EXPECT_EQ(DeckHelper::GetCardWithId(s.Cards, Id("AS")).TablePosition, 0);
}

// Each seat's hand is one card short; the refill order is read from the order the deck's cards
// reach the hands.
std::vector<int> RefillOrder(int roomSize, int attacker, int defender) {
    GameState s = test::MakeState(roomSize);
    test::Roles(s, attacker, defender);
    const char* fillers[] = {"6H", "6D", "6C", "6S", "7H", "7D", "7C",  "7S",  "8H",  "8D",
                             "8C", "8S", "9H", "9D", "9C", "9S", "10H", "10D", "10C", "10S",
                             "JH", "JD", "JC", "JS", "QH", "QD", "QC",  "QS",  "KH",  "KD"};
    int f = 0;
    for (int seat = 1; seat <= roomSize; ++seat)
        for (int i = 0; i < 5; ++i) s.Cards.Add(C(fillers[f++], kPositionHandBase + seat));
    const char* deck[] = {"2H", "2D", "2C", "2S", "3H", "3D"};
    for (int i = 0; i < roomSize; ++i) s.Cards.Add(C(deck[i], kPositionDeck));
    DeckHelper::FillHands(s);
    std::vector<int> order;
    for (int i = 0; i < roomSize; ++i) order.push_back(DeckHelper::GetCardWithId(s.Cards, Id(deck[i])).Position - 10);
    return order;
}

TEST(StateRefill, OrderStartsWithTheAttackerAndEndsWithTheSeatAfterIt) {
    EXPECT_EQ(RefillOrder(4, 2, 3), (std::vector<int>{2, 4, 1, 3}));
    EXPECT_EQ(RefillOrder(3, 3, 1), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(RefillOrder(2, 2, 1), (std::vector<int>{2, 1}));
    EXPECT_EQ(RefillOrder(6, 5, 6), (std::vector<int>{5, 1, 2, 3, 4, 6}));
}

TEST(StateRefill, TheFaceUpTrumpGoesToTheSeatFilledWhenTheDeckRanOut) {
    GameState s = test::MakeState(3);
    test::Roles(s, 1, 2);
    test::Hand(s, 1, {"6H", "7H", "8H", "9H"});  // needs two
    test::Hand(s, 2, {"6D", "7D", "8D"});        // needs three
    test::Hand(s, 3, {"6C"});
    s.Cards.Add(C("JH", kPositionDeck));
    s.Cards.Add(C("JD", kPositionDeck));
    s.Cards.Add(C("JC", kPositionDeck));
    s.Cards.Add(C("AS", kPositionTrump));
    DeckHelper::FillHands(s);  // order 1, 3, 2
    EXPECT_EQ(s.Cards.HandCount(1), 6);
    EXPECT_EQ(s.Cards.HandCount(3), 3);  // took the last deck card and the trump card, still short
    EXPECT_EQ(DeckHelper::GetCardWithId(s.Cards, Id("AS")).Position, 13);
    EXPECT_TRUE(DeckHelper::GetCardWithId(s.Cards, Id("AS")).Filled);
    EXPECT_EQ(s.Cards.HandCount(2), 3);
    // A full hand takes nothing, even from a full deck.
    GameState full = test::MakeState(2);
    test::Hand(full, 1, {"6H", "7H", "8H", "9H", "10H", "JH", "QH"});
    full.Cards.Add(C("AS", kPositionDeck));
    DeckHelper::FillHand(full.Cards, 1);
    EXPECT_EQ(full.Cards.HandCount(1), 7);
}

// A mid-round four-seat state, seen by seat 1.
GameState MidRound() {
    GameState s = test::MakeState(4, {2, 3, 4});
    test::Roles(s, 1, 2, 3);
    test::Hand(s, 1, {"6H", "QC"});
    test::Hand(s, 2, {"KD"});
    test::Hand(s, 3, {"8C"});
    test::Slot(s, "7H", "9H");
    test::Slot(s, "7D");
    test::Deck(s, 3);
    s.Cards.Add(C("AS", kPositionTrump));
    s.Cards.Add(C("10S", kPositionMuck));
    // A card refilled into seat 4 in the last round.
    CardValue refilled = C("JD", 14);
    refilled.Filled = true;
    s.Cards.Add(refilled);
    s.SavedTrump = C("AS", kPositionTrump);
    s.Podium.Set(3, PodiumElement(3, 1));
    return s;
}

TEST(StateSnapshot, HidesTheDeckAndOtherHands) {
    const GameState s = MidRound();
    const CommandDTO m = s.GetBaseCommand();
    EXPECT_EQ(m.Command, Command::unknown);
    EXPECT_EQ(m.GameId, "game_id");
    EXPECT_EQ(m.Position, 1);
    ASSERT_EQ(m.Hands.size(), 5u);
    for (const CardValue& c : m.Hands) {
        EXPECT_FALSE(c.Id.empty());
        EXPECT_EQ(c.IsHidden(), c.Position != 11) << c.Id;
    }
    ASSERT_EQ(m.Deck.size(), 3u);
    for (const CardValue& c : m.Deck) EXPECT_TRUE(c.IsHidden());
    EXPECT_EQ(m.Trump.Id, Id("AS"));
    EXPECT_EQ(m.Trump.Rank, CardRank::rank_A);
    EXPECT_EQ(m.Table.size(), 3u);
    EXPECT_FALSE(m.Table[0].IsHidden());
    EXPECT_EQ(m.Muck.size(), 1u);
    // A refilled card of another seat shows its face among the filled cards.
    ASSERT_EQ(m.FilledCards.size(), 1u);
    EXPECT_EQ(m.FilledCards[0].Rank, CardRank::rank_J);
    EXPECT_FALSE(m.MinTrump.Id.size());
    EXPECT_FALSE(m.SkinTable.has_value());
    EXPECT_FALSE(m.ErrorReason.has_value());

    const CommandDTO e = s.GetErrorCommand("validation_error");
    EXPECT_EQ(e.Command, Command::validation_error);
    EXPECT_EQ(e.ErrorType, std::optional<std::string>("validation_error"));
    EXPECT_EQ(e.ErrorReason, std::optional<std::string>("nevermind"));
    EXPECT_EQ(e.ErrorCode, 0);
}

TEST(StateSnapshot, CopyFromCommandReproducesTheLists) {
    const GameState s = MidRound();
    const CommandDTO m = s.GetBaseCommand();
    GameState rebuilt = GameState::CopyFromCommand(m);
    EXPECT_EQ(rebuilt.Cards.size(), s.Cards.size());
    EXPECT_EQ(rebuilt.Attacker, 1);
    EXPECT_EQ(rebuilt.Defender, 2);
    EXPECT_EQ(rebuilt.HandSize, 6);
    EXPECT_EQ(rebuilt.EmptyHandOrder, 1);
    const CommandDTO again = rebuilt.GetBaseCommand();
    EXPECT_EQ(again.Hands, m.Hands);  // hidden cards stay hidden
    EXPECT_EQ(again.Table, m.Table);
    EXPECT_EQ(again.Muck, m.Muck);
    EXPECT_EQ(again.Deck, m.Deck);
    EXPECT_EQ(again.Trump, m.Trump);
    // Another seat's refilled card came in face down, so only its id survives the rebuild.
    ASSERT_EQ(again.FilledCards.size(), 1u);
    EXPECT_EQ(again.FilledCards[0].Id, m.FilledCards[0].Id);
    EXPECT_TRUE(again.FilledCards[0].IsHidden());
    EXPECT_EQ(again.Podium, m.Podium);
    EXPECT_EQ(again.PositionPlayer, m.PositionPlayer);

    // SetHand puts the faces of the own hand onto a rebuilt state, matched by id.
    CommandDTO forSeat2 = m;
    GameState other = GameState::CopyFromCommand(forSeat2);
    GameState::SetHand(other, {C("KD", 12)}, 2);
    EXPECT_EQ(DeckHelper::GetCardWithId(other.Cards, Id("KD")).Rank, CardRank::rank_K);
}

TEST(StateOwnership, PreviewOnACopyNeverReachesTheEnginesSeats) {
    GameState engineState = MidRound();
    const CommandDTO message = engineState.GetBaseCommand();

    // The table's preview: rebuild, empty seat 1's hand and record it.
    GameState preview = GameState::CopyFromCommand(message);
    DeckHelper::HitCard(preview, Id("6H"));
    DeckHelper::HitCard(preview, Id("QC"));
    GameHelper::CheckForEmptyHand(preview, 1);
    preview.Podium.Set(1, PodiumElement(1, 2));
    EXPECT_EQ(preview.PositionPlayer.Get(1).EmptyHandOrder, 1);

    EXPECT_EQ(engineState.PositionPlayer.Get(1).EmptyHandOrder, 0);
    EXPECT_EQ(message.PositionPlayer.Get(1).EmptyHandOrder, 0);
    EXPECT_FALSE(engineState.Podium.Contains(1));
    EXPECT_FALSE(message.Podium.Contains(1));

    // And a message taken earlier does not change when the engine's state moves on.
    GameHelper::CheckForEmptyHand(engineState, 4);
    engineState.Podium.Set(4, PodiumElement(4, 2));
    EXPECT_FALSE(message.Podium.Contains(4));
    EXPECT_EQ(message.PositionPlayer.Get(4).EmptyHandOrder, 0);
}

TEST(StateCardList, RunningCountsMatchAWalkAfterRandomChanges) {
    SeededRandom random(99);
    GameState s = test::MakeState(4);
    s.Cards = DeckHelper::GenerateDeck(36);
    for (int step = 0; step < 4000; ++step) {
        const int i = random.Range(0, 36);
        switch (random.Range(0, 5)) {
            case 0: s.Cards.SetPosition(i, random.Range(0, 18)); break;
            case 1:
                s.Cards.SetCovered(i, random.Range(0, 2) ? CardList::kLinkNone : s.Cards.Cell(random.Range(0, 36)).Id);
                break;
            case 2:
                s.Cards.SetCover(i, random.Range(0, 2) ? CardList::kLinkNone : s.Cards.Cell(random.Range(0, 36)).Id);
                break;
            case 3: s.Cards.Swap(i, random.Range(0, 36)); break;
            case 4: {
                CardValue c = s.Cards[i];
                c.Position = random.Range(0, 18);
                c.CoverCardId = random.Range(0, 2) ? "0" : "some_link";
                s.Cards.Set(i, c);
                break;
            }
        }
        int hits = 0, uncovered = 0, inHands = 0;
        int at[18] = {};
        for (CardValue c : s.Cards) {
            ++at[c.Position];
            if (c.Position > 10) ++inHands;
            if (c.Position == 2 && c.IsHitCard()) {
                ++hits;
                if (c.CoverCardId == "0") ++uncovered;
            }
        }
        ASSERT_EQ(s.Cards.HitCount(), hits) << step;
        ASSERT_EQ(s.Cards.UncoveredCount(), uncovered) << step;
        ASSERT_EQ(s.Cards.InHandsCount(), inHands) << step;
        for (int p = 0; p < 18; ++p) ASSERT_EQ(s.Cards.CountAt(p), at[p]) << step;
        // The position bit sets name exactly the cards at each position.
        ASSERT_TRUE(s.Cards.HasMasks());
        for (int p = 0; p < 18; ++p) {
            std::uint64_t expected = 0;
            for (std::size_t k = 0; k < s.Cards.size(); ++k)
                if (s.Cards.Cell(k).Position == p) expected |= std::uint64_t{1} << k;
            ASSERT_EQ(s.Cards.MaskAt(p), expected) << step << " position " << p;
        }
    }
    // After a reset every card is in the deck, and a list too long for bit sets says so.
    s.Cards.ResetToDeck();
    EXPECT_EQ(s.Cards.MaskAt(kPositionDeck), (std::uint64_t{1} << 36) - 1);
    EXPECT_EQ(s.Cards.MaskAt(kPositionTable), 0u);
    for (int k = 0; k < 30; ++k) s.Cards.AddStandard(CardRank::rank_2, CardSuit::suit_H);
    EXPECT_FALSE(s.Cards.HasMasks());
    // A copy owns its id table: a read-in id survives the original's end.
    CardList copy;
    {
        CardList original;
        original.Add(CardValue("server-id-123456789", CardRank::rank_6, CardSuit::suit_H, 11));
        copy = original;
    }
    EXPECT_EQ(copy[0].Id, "server-id-123456789");
    EXPECT_EQ(copy.IndexOfId("server-id-123456789"), 0);
    EXPECT_EQ(copy.IndexOfId("rank_6_suit_H"), -1);
}

}  // namespace
}  // namespace zavik

// A seat's hand at work on a table with the standard deck's pool: full snapshots, the six orders,
// dealt cards landing and sorting only what has landed, the lowest trump, throws held back while
// the main player defends by dragging, grabbing, and giving every card back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cards_fixture.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "foundation/preferences/GamePreferences.h"
#include "table/CardDrag.h"
#include "table/DeckPool.h"

namespace zavik::test {
namespace {

using engine::Vec3;

// The id is built from the numeric values of rank and suit and leaves the position out, so the
// same card has one id wherever it lies. The default position 11 is the hand of seat 1, as hand
// positions are 10 plus the seat; cards for seat 2 pass 12, and the throws below pass 2.
CardValue V(CardRank rank, CardSuit suit, int position = 11) {
    CardValue value(CardIdText(std::to_string(static_cast<int>(rank)) + "_" + std::to_string(static_cast<int>(suit))),
                    rank, suit, position);
    return value;
}

// Keeps the order of the cards and drops id and position, so an expected order can be written as
// plain texts such as "rank_A suit_H".
std::vector<std::string> Codes(const std::vector<Card*>& cards) {
    std::vector<std::string> out;
    for (const Card* card : cards) out.push_back(card->Value().GetCode());
    return out;
}

class HandTest : public CardsFixture {
protected:
    // The expected orders depend on two settings, hearts as trump and sorting by suit. Both are
    // set here rather than left to defaults, because one test stores another order.
    void SetUp() override {
        CardsFixture::SetUp();
        RegisterPool();
        MakeTable(2);
        game->TrumpSuit = CardSuit::suit_H;
        Managers::Preferences()->SetCurrentHandSort(HandSort::BySuit);
        StepFrames(1);
    }

    // Card objects of the pool taken out by anyone.
    static int ActiveCards() {
        // The search skips inactive objects, which is how cards resting in the pool stay out of
        // the count. The number covers the whole scene, both hands and loose cards alike, so tests
        // compare it with an earlier count instead of a fixed value.
        int n = 0;
        for (Card* card : engine::SceneManager::FindObjectsOfType<Card>(false)) n += card ? 1 : 0;
        return n;
    }

    // The card comes straight from the pool and belongs to no hand until a test passes it to one.
    // It is reset before it gets its value, so nothing from an earlier use is carried into the new
    // one.
    Card* Take(const CardValue& value) {
        engine::GameObject* object = DeckPool::TakeCard();
        Card* card = object->GetComponent<Card>();
        card->SetDefaultState();
        card->SetValue(value);
        return card;
    }

    // Chosen so that the three basic orders differ: two trumps of distant ranks, a king outside
    // the trump suit, and two sixes whose tie the sort has to settle. The starting order matches
    // none of the expected ones, so a sort that did nothing would be noticed.
    const std::vector<CardValue> mixed = {
        V(CardRank::rank_6, CardSuit::suit_S),  V(CardRank::rank_A, CardSuit::suit_H),
        V(CardRank::rank_10, CardSuit::suit_D), V(CardRank::rank_7, CardSuit::suit_H),
        V(CardRank::rank_K, CardSuit::suit_C),  V(CardRank::rank_6, CardSuit::suit_D)};
};

TEST_F(HandTest, ASnapshotLaysTheMainHandOutSortedFaceUpAndValidAndTheOthersClosed) {
    Hand* main = HandOf(1);
    main->SetCards(mixed, CardSuit::suit_H);
    const std::vector<Card*> cards = main->Cards();
    ASSERT_EQ(cards.size(), 6u);
    EXPECT_EQ(Codes(cards), (std::vector<std::string>{"rank_A suit_H", "rank_7 suit_H", "rank_10 suit_D",
                                                      "rank_6 suit_D", "rank_K suit_C", "rank_6 suit_S"}));
    // The expected places come from the hand itself. The loop below therefore checks that the
    // sorted card i sits exactly at place i, and stays valid if the layout numbers change.
    const auto places = main->Places(6, true, 3, -1);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i]->transform()->Parent(), main->CardsContainer.Get());
        EXPECT_TRUE(cards[i]->IsOpened());
        EXPECT_TRUE(cards[i]->IsValid());
        EXPECT_EQ(cards[i]->CardAnimation->CurrentMeshState(), MeshState::DoubleSided);
        EXPECT_EQ(cards[i]->transform()->localPosition(), places[i].Position);
        EXPECT_EQ(cards[i]->transform()->localRotation(), places[i].Rotation);
    }
    EXPECT_EQ(main->CardsContainer->position(), main->transform()->position());

    Hand* other = HandOf(2);
    // The six of hearts is a trump and comes last on purpose: sorting by suit would move it to the
    // front, so finding it still second shows that this hand keeps the order of the message.
    other->SetCards({V(CardRank::rank_9, CardSuit::suit_C, 12), V(CardRank::rank_6, CardSuit::suit_H, 12)},
                    CardSuit::suit_H);
    for (Card* card : other->Cards()) {
        EXPECT_FALSE(card->IsOpened());
        EXPECT_FALSE(card->IsValid());
        EXPECT_EQ(card->CardAnimation->CurrentMeshState(), MeshState::OneSided);
        EXPECT_FLOAT_EQ(card->transform()->localScale().x, 0.5f);
    }
    EXPECT_EQ(Codes(other->Cards()), (std::vector<std::string>{"rank_9 suit_C", "rank_6 suit_H"})) << "never sorted";
    EXPECT_EQ(other->GetCardValues()[1], V(CardRank::rank_6, CardSuit::suit_H, 12));
}

// Three orders are written out by hand and the other three are their exact mirrors, ties included.
// By rank, for example, the two sixes end as diamonds then spades, and the inverse begins with
// spades then diamonds.
TEST_F(HandTest, TheSixOrdersAndAnyOtherValueSortingBySuit) {
    struct Case {
        HandSort order;
        std::vector<std::string> codes;
    };
    const std::vector<std::string> bySuit = {"rank_A suit_H", "rank_7 suit_H", "rank_10 suit_D",
                                             "rank_6 suit_D", "rank_K suit_C", "rank_6 suit_S"};
    const std::vector<std::string> byRank = {"rank_A suit_H", "rank_K suit_C", "rank_10 suit_D",
                                             "rank_7 suit_H", "rank_6 suit_D", "rank_6 suit_S"};
    const std::vector<std::string> byRankAndTrumps = {"rank_A suit_H",  "rank_7 suit_H", "rank_K suit_C",
                                                      "rank_10 suit_D", "rank_6 suit_D", "rank_6 suit_S"};
    auto reversed = [](std::vector<std::string> v) { return std::vector<std::string>(v.rbegin(), v.rend()); };
    // The last case casts 9, which is none of the six orders, and expects the order by suit as the
    // fallback.
    const Case cases[] = {
        {HandSort::BySuit, bySuit},
        {HandSort::BySuitInv, reversed(bySuit)},
        {HandSort::ByRank, byRank},
        {HandSort::ByRankInv, reversed(byRank)},
        {HandSort::ByRankAndTrumps, byRankAndTrumps},
        {HandSort::ByRankAndTrumpsInv, reversed(byRankAndTrumps)},
        {static_cast<HandSort>(9), bySuit},
    };
    std::vector<Card*> cards;
    for (const CardValue& value : mixed) cards.push_back(Take(value));
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.order));
        EXPECT_EQ(Codes(Hand::Sort(cards, CardSuit::suit_H, c.order)), c.codes);
    }
    // The main hand sorts by the stored order.
    Managers::Preferences()->SetCurrentHandSort(HandSort::ByRankInv);
    // No order is passed in here, so the result can come only from the preference stored just
    // before.
    HandOf(1)->SetCards(mixed, CardSuit::suit_H);
    EXPECT_EQ(Codes(HandOf(1)->Cards()), reversed(byRank));
}

TEST_F(HandTest, ASecondSnapshotIsLoggedAndStartsFromAnEmptyHand) {
    HandOf(1)->SetCards(mixed, CardSuit::suit_H);
    // Counted while the first six cards are out. The second snapshot gives back six and takes one,
    // hence five fewer below; cards left behind by the first snapshot would make the count too
    // high.
    const int before = ActiveCards();
    engine::test::LogCapture log;
    HandOf(1)->SetCards({V(CardRank::rank_8, CardSuit::suit_S)}, CardSuit::suit_H);
    EXPECT_EQ(HandOf(1)->CardsCount(), 1);
    EXPECT_EQ(ActiveCards(), before - 5);
    const auto errors = log.Texts(engine::LogLevel::Error);
    EXPECT_NE(std::find(errors.begin(), errors.end(), "Hand.SetCards; _cards.Count > 0; ReturnCardsToPool"),
              errors.end());
}

// The three cards get start delays of 0, 0.1 and 1 second, so stopping the clock at 0.7 finds two
// landed and one not yet started. The callback counts the flights that have begun.
TEST_F(HandTest, DealtCardsLandSortOnlyTheLandedOnesAndStayInvalidUntilTheLowestTrumpIsShown) {
    Hand* main = HandOf(1);
    Card* spade = Take(V(CardRank::rank_6, CardSuit::suit_S));
    Card* club = Take(V(CardRank::rank_K, CardSuit::suit_C));
    Card* trump = Take(V(CardRank::rank_A, CardSuit::suit_H));
    int started = 0;
    EXPECT_FLOAT_EQ(main->ReceiveDistributedCard(spade, 0, 0, [&] { ++started; }), 0.1f);
    main->ReceiveDistributedCard(club, 1, 0.1f, [&] { ++started; });
    main->ReceiveDistributedCard(trump, 2, 1.0f, [&] { ++started; });
    // Fill numbers count from one while the index passed in counts from zero: index 0 gives 1 and
    // index 2 gives 3.
    EXPECT_EQ(spade->FillNumber, 1);
    EXPECT_EQ(trump->FillNumber, 3);
    StepSeconds(0.7f);
    EXPECT_EQ(started, 2);
    // The two landed cards are sorted; the trump still flying keeps its place at the end.
    EXPECT_EQ(Codes(main->Cards()), (std::vector<std::string>{"rank_K suit_C", "rank_6 suit_S", "rank_A suit_H"}));
    EXPECT_TRUE(spade->IsOpened());
    EXPECT_FALSE(trump->IsOpened());
    // The clock now stands at 1.9 seconds, 0.9 after the trump's start, so it has landed too and
    // the whole hand is sorted with the trump in front.
    StepSeconds(1.2f);
    EXPECT_EQ(Codes(main->Cards()), (std::vector<std::string>{"rank_A suit_H", "rank_K suit_C", "rank_6 suit_S"}));
    for (Card* card : main->Cards()) EXPECT_FALSE(card->IsValid()) << "not before the lowest trump";

    // The message names the lowest trump by its full value, with position 11 placing it in the
    // hand of seat 1.
    CardValue lowest = trump->Value();
    lowest.Position = 11;
    main->OnDrawComplete(lowest);
    EXPECT_EQ(trump->CardAnimation->CurrentCardAnimationName, CardAnimationName::light_up_trump);
    // Validity waits for the light-up animation to end, so even a card that is not being shown is
    // still invalid here and becomes valid within the next second.
    EXPECT_FALSE(club->IsValid());
    StepSeconds(1.0f);
    for (Card* card : main->Cards()) EXPECT_TRUE(card->IsValid());

    // No lowest trump (or none in this hand): valid at once; the other seats never are.
    Hand* other = HandOf(2);
    other->SetCards({V(CardRank::rank_9, CardSuit::suit_C, 12)}, CardSuit::suit_H);
    // The cards are already valid from the step before. Without this reset the check on the club
    // would pass even if the empty value did nothing.
    main->MakeCardsInvalid();
    main->OnDrawComplete(CardValue());
    other->OnDrawComplete(lowest);
    EXPECT_TRUE(club->IsValid());
    EXPECT_FALSE(other->Cards()[0]->IsValid());
}

TEST_F(HandTest, OpponentsHitsWhileTheMainDefenderDragsAreHeldAndReplayedATenthApart) {
    Hand* other = HandOf(2);
    other->SetCards({V(CardRank::rank_9, CardSuit::suit_C, 12), V(CardRank::rank_9, CardSuit::suit_D, 12),
                     V(CardRank::rank_J, CardSuit::suit_S, 12)},
                    CardSuit::suit_H);
    // This card is in neither hand. It only has to be set as the dragged card, because that is
    // what makes the hand hold its throws back.
    Card* dragged = Take(V(CardRank::rank_Q, CardSuit::suit_C));
    moves.dragCard = dragged;
    // A held throw goes to the waiting list and leaves the card in the hand, so after two throws
    // the hand still counts three and the table has received nothing.
    other->Throw(V(CardRank::rank_9, CardSuit::suit_C, 2), 1, false, true, true, 0);
    other->Throw(V(CardRank::rank_9, CardSuit::suit_D, 2), 2, false, true, true, 0);
    EXPECT_EQ(other->ThrowInfoList.size(), 2u);
    EXPECT_TRUE(table->received.empty());
    EXPECT_EQ(other->CardsCount(), 3);
    // Nothing is held with only one uncovered card, or while nobody drags.
    moves.dragCard = nullptr;
    // With the drag over, this throw goes straight to the table although two are still waiting.
    // Position 3 therefore arrives first, and the held ones follow it at indexes 1 and 2.
    other->Throw(V(CardRank::rank_J, CardSuit::suit_S, 2), 3, false, true, true, 0);
    ASSERT_EQ(table->received.size(), 1u);
    EXPECT_EQ(table->received[0].tablePosition, 3);

    // The end of the drag empties the waiting list in the order of arrival, with delays 0 and 0.1,
    // and only now do those cards leave the hand.
    other->OnCardDragEnd(true, false, Vec3(), CardValue());
    ASSERT_EQ(table->received.size(), 3u);
    EXPECT_EQ(table->received[1].tablePosition, 1);
    EXPECT_FLOAT_EQ(table->received[1].delay, 0);
    EXPECT_EQ(table->received[2].tablePosition, 2);
    EXPECT_FLOAT_EQ(table->received[2].delay, 0.1f);
    EXPECT_FALSE(table->received[2].isMainPlayersCard);
    EXPECT_TRUE(other->ThrowInfoList.empty());
    EXPECT_EQ(other->CardsCount(), 0);
    // A throw of a card the hand does not hold changes nothing.
    other->Throw(V(CardRank::rank_A, CardSuit::suit_S, 2), 1, false, false, false, 0);
    EXPECT_EQ(table->received.size(), 3u);
}

TEST_F(HandTest, GrabbedCardsJoinTheHandAndBecomePlayableAfterTheirFlight) {
    for (const float timeScale : {1.0f, 0.25f}) {
        SCOPED_TRACE(timeScale);
        // A smaller scale means a faster table, so the waits are multiplied by it: the cards are
        // checked at 0.5 and 0.6 seconds at scale 1, and at 0.125 and 0.15 at scale 0.25.
        ZavikGame::TimeScale = timeScale;
        Hand* main = HandOf(1);
        main->SetCards({V(CardRank::rank_6, CardSuit::suit_S)}, CardSuit::suit_H);
        // Clears earlier sounds, so that the count below shows one sound for the whole grab and
        // not one for each card.
        audio->ClearJournal();
        main->TakeGrabbedCards(
            {Take(V(CardRank::rank_K, CardSuit::suit_C)), Take(V(CardRank::rank_8, CardSuit::suit_H))});
        EXPECT_EQ(main->CardsCount(), 3);
        EXPECT_EQ(audio->StartsOf("game_player_beru"), 1);
        StepSeconds(0.5f * timeScale);
        EXPECT_FALSE(main->Cards()[1]->IsValid());
        StepSeconds(0.1f * timeScale);
        EXPECT_EQ(Codes(main->Cards()), (std::vector<std::string>{"rank_8 suit_H", "rank_K suit_C", "rank_6 suit_S"}));
        for (Card* card : main->Cards()) {
            EXPECT_TRUE(card->IsOpened());
            EXPECT_TRUE(card->IsValid());
        }
        // The hand has to be empty before the next pass, since a snapshot laid on a filled hand is
        // logged as an error.
        main->SetDefaultState();
        EXPECT_EQ(main->CardsCount(), 0);
    }
}

TEST_F(HandTest, DragChecksExtractionAndTheDefaultStateGiveEveryCardBack) {
    Hand* main = HandOf(1);
    main->SetCards(mixed, CardSuit::suit_H);
    std::vector<Card*> cards = main->Cards();
    // Asks whether a card other than the named one is being dragged. With no drag in progress the
    // answer is true.
    EXPECT_TRUE(main->CheckOtherCardsForDrag(cards[0]->Value().Id.str()));
    // A card re-laid by the hand stops its drag, so start one the way a press does.
    engine::EventSystem::Current().PointerDown(engine::Vec2(375, 667 - 500));
    const bool someoneDrags =
        std::any_of(cards.begin(), cards.end(), [](Card* c) { return !c->CardDrag->IsDragStopped(); });
    ASSERT_TRUE(someoneDrags);
    Card* held = *std::find_if(cards.begin(), cards.end(), [](Card* c) { return !c->CardDrag->IsDragStopped(); });
    EXPECT_TRUE(main->CheckOtherCardsForDrag(held->Value().Id.str()));
    // Picks a card that is certainly not the held one: index 1 if the held card is the first,
    // index 0 otherwise. Its check must fail while the other is dragged.
    EXPECT_FALSE(main->CheckOtherCardsForDrag(cards[held == cards[0] ? 1 : 0]->Value().Id.str()));
    engine::EventSystem::Current().PointerUp(engine::Vec2(375, 667 - 500));

    // The six cards are counted before extraction and must still be counted after it, because
    // extraction detaches them from the hand without returning them to the pool.
    const int before = ActiveCards();
    const std::vector<Card*> extracted = main->ExtractCards();
    EXPECT_EQ(extracted, cards);
    EXPECT_EQ(main->CardsCount(), 0);
    for (Card* card : extracted) EXPECT_EQ(card->transform()->Parent(), nullptr);
    EXPECT_EQ(ActiveCards(), before) << "extracted cards stay out for the gathering";

    // Seat 2 takes one card out and gives it back, so the count returns to the earlier figure,
    // which still includes the six extracted cards.
    HandOf(2)->SetCards({V(CardRank::rank_9, CardSuit::suit_C, 12)}, CardSuit::suit_H);
    HandOf(2)->SetDefaultState();
    EXPECT_EQ(ActiveCards(), before) << "the default state gives the cards back";
}

}  // namespace
}  // namespace zavik::test

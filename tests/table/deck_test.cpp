// The deck at work on a table with real hands: the deal with and without a card under the deck
// at both game speeds, the refill order, the gathering, the snapshot pile with its label, shadow
// and sign, and the short pile that asks for a full snapshot instead of leaving the hands stuck.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cards_fixture.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/render/WorldRenderers.h"
#include "table/Deck.h"
#include "table/DeckAnimations.h"
#include "table/DeckCountLabel.h"

namespace zavik::test {
namespace {

using engine::Vec3;

// Follows the deck from the first deal to the gathering of the cards, mostly by stepping time to
// just before and just after an expected moment. A test makes a table, sets up a pile, starts a
// deal, refill or gathering, then compares the hands, the label and the completion calls recorded
// in moves. Several tests repeat at game time scale T = 1 and T = 0.25, where the moments of a
// deal shrink with T while those of a gathering do not. Tests that build several tables in a loop
// reset the deck and hands and destroy the game before the next pass.
class DeckTest : public CardsFixture {
protected:
    void SetUp() override {
        CardsFixture::SetUp();
        RegisterPool();
        // The three points are the deck's place on the table, the middle where a six-seat deal
        // starts, and a far-off place where the deck waits when it has nothing to show.
        deck = Deck::Build(nullptr, Vec3(-200, 60, 0), Vec3(0, 0, 0), Vec3(-2000, 0, 0));
        deck->JitterSource = &random;
        StepFrames(1);
    }

    // The hands of a deal: six cards per seat, cards named by seat and number.
    static std::vector<CardValue> DealtHands(int seats) {
        std::vector<CardValue> hands;
        for (int seat = 1; seat <= seats; ++seat)
            for (int i = 0; i < 6; ++i)
                hands.emplace_back(CardIdText("s" + std::to_string(seat) + "c" + std::to_string(i)),
                                   static_cast<CardRank>(6 + i), static_cast<CardSuit>(1 + seat % 4), 10 + seat);
        return hands;
    }

    // Fine frames, so moments a quarter as long at a fast game still fall between frames.
    static void Run(float seconds) {
        // One frame is 0.0025 s. The shortest step used, 0.04 T at T = 0.25, is 0.01 s and so
        // still spans four frames.
        StepFor(seconds, 1.0f / 400, [] {});
    }

    std::string Label() const { return deck->CardsCountText->text(); }
    DeckAnimations* Animations() const { return deck->DeckAnimations.Get(); }

    // Steps in small frames, noting every label text seen.
    std::vector<std::string> StepWatchingLabel(float seconds) {
        std::vector<std::string> seen;
        StepFor(seconds, 1.0f / 400, [&] {
            // Notes a text only when it differs from the one before. A label that never changes
            // therefore yields a single entry, even if that entry is empty.
            if (seen.empty() || seen.back() != Label()) seen.push_back(Label());
        });
        return seen;
    }

    Deck* deck = nullptr;
    const CardValue trump{CardIdText("trump"), CardRank::rank_9, CardSuit::suit_S, 1};
};

TEST_F(DeckTest, TwoSeatsDealTwelveCardsCountingDownToTwentyFourAndTurnTheTrumpOut) {
    for (const float T : {1.0f, 0.25f}) {
        SCOPED_TRACE("game time scale " + std::to_string(T));
        ZavikGame::TimeScale = T;
        MakeTable(2);
        // A fresh recorder drops the counts of the former pass.
        moves = RecordingMoves();
        deck->LocateToConfirmationPosition(36);
        // The start time is taken right before the deal, so the completion time can be checked as
        // a difference.
        const float t0 = engine::Time().time();
        deck->DistributionStart(36, DealtHands(2), trump, trump, CardValue(), 2);
        EXPECT_EQ(moves.distributionStarts, 1);
        EXPECT_EQ(Label(), "");
        // Stops just short of 1.0 T, when the deck arrives and the label appears.
        Run(0.98f * T);
        EXPECT_EQ(Label(), "") << "the deck is still moving to its place";
        std::vector<std::string> seen = StepWatchingLabel(2.6f * T);
        // The watch begins 0.02 T before the label appears, so its first entry can be the empty
        // text. It is removed to leave only the counts.
        if (!seen.empty() && seen.front().empty()) seen.erase(seen.begin());
        // The full count 36 and one entry for each of 2 * 6 = 12 cards make 13 entries, ending at
        // 24.
        ASSERT_EQ(seen.size(), 13u) << "the full count, then one step per card: " << ::testing::PrintToString(seen);
        EXPECT_EQ(seen[0], "36");
        EXPECT_EQ(seen[1], "35");
        EXPECT_EQ(seen.back(), "24");
        Card* bottom = deck->TrumpCard();
        ASSERT_NE(bottom, nullptr);
        EXPECT_FALSE(bottom->IsOpened()) << "still under the deck before its show";
        // The show starts (0.75 + 1.2 + 0.75) T after the cards are given out, at 1.0 T.
        Run(0.1f * T);
        // By now 0.98 + 2.6 + 0.1 = 3.68 T have passed, and the show is due at 1.0 + 2.7 = 3.70 T.
        // The next step of 0.04 T crosses it.
        EXPECT_TRUE(deck->IsInvoking("ShowTrump"));
        Run(0.04f * T);
        EXPECT_FALSE(deck->IsInvoking("ShowTrump"));
        // This reaches 4.07 T, just before the card turns at 3.70 + 0.4 = 4.10 T. The step after
        // it reaches 4.17 T.
        Run(0.35f * T);
        EXPECT_FALSE(bottom->IsOpened()) << "turned out 0.4 s (scaled) into the show";
        Run(0.1f * T);
        EXPECT_TRUE(bottom->IsOpened());
        EXPECT_EQ(bottom->Value().Id, trump.Id);
        EXPECT_FLOAT_EQ(bottom->transform()->localRotation().z, 90);
        Run(1.5f * T);
        ASSERT_EQ(moves.drawCompleteTimes.size(), 1u);
        // The sum is 4.25, so the deal ends after 4.25 s at normal speed and about 1.06 s at T =
        // 0.25. The 1.2 is twelve cards at 0.1 each.
        EXPECT_NEAR(moves.drawCompleteTimes[0] - t0, (1.0f + 0.75f + 1.2f + 1.3f) * T, 0.02f);
        for (int seat = 1; seat <= 2; ++seat) {
            const std::vector<CardValue> values = HandOf(seat)->GetCardValues();
            ASSERT_EQ(values.size(), 6u);
            for (const CardValue& value : values) EXPECT_EQ(value.Position, 10 + seat);
        }
        // The card turned out under the deck is one of the 24 left.
        EXPECT_EQ(deck->Cards().size(), 24u);
        EXPECT_FALSE(Animations()->IsTrumpSuitShown()) << "cards are left, so no sign";
        // Deck and hands are reset while the game still exists. Only then is the game destroyed,
        // and one frame runs before the next table is made.
        deck->SetDefaultState();
        for (Hand* hand : hands) hand->SetDefaultState();
        engine::Object::Destroy(game->gameObject());
        StepFrames(1);
    }
}

TEST_F(DeckTest, SixSeatsDealTheWholeDeckFromTheMiddleAfterShowingTheBottomCardAndTheSign) {
    for (const float T : {1.0f, 0.25f}) {
        SCOPED_TRACE("game time scale " + std::to_string(T));
        ZavikGame::TimeScale = T;
        MakeTable(6);
        moves = RecordingMoves();
        deck->LocateToConfirmationPosition(36);
        // The bottom card is the last in the list. Its pointer is taken before the deal, because
        // the whole deck is dealt and the list ends empty.
        Card* bottom = deck->Cards().back();
        // Carries the id and position of seat 1's first dealt card, so the card shown before the
        // deal is one a player then receives.
        const CardValue lastTrump{CardIdText("s1c0"), CardRank::rank_6, CardSuit::suit_D, 11};
        const float t0 = engine::Time().time();
        // No card lies under the deck here, so that argument is empty and the last trump is passed
        // instead, the reverse of the two-seat deal.
        deck->DistributionStart(36, DealtHands(6), CardValue(), lastTrump, lastTrump, 6);
        Run(0.5f * T);
        EXPECT_LT(deck->transform()->position().Magnitude(), 1.0f) << "at the middle";
        Run(0.15f * T);  // MoveToCenterComplete at 0.6: the show starts
        EXPECT_FALSE(bottom->IsOpened());
        Run(0.25f * T);  // 0.2 s into the show
        EXPECT_TRUE(bottom->IsOpened());
        EXPECT_EQ(bottom->Value().Id, lastTrump.Id);
        EXPECT_TRUE(Animations()->IsTrumpSuitShown()) << "fades in 0.3 s after the show starts";
        // Now at 1.5 T, past the closing at 0.6 + 0.8 = 1.4 T.
        Run(0.6f * T);
        EXPECT_FALSE(bottom->IsOpened()) << "closed again at 0.8 s of the show";
        const std::vector<std::string> seen = StepWatchingLabel(5.0f * T);
        EXPECT_EQ(seen, std::vector<std::string>{""}) << "the label stays empty";
        ASSERT_EQ(moves.drawCompleteTimes.size(), 1u);
        // The sum is 6.25 T. Its 3.6 is thirty-six cards at 0.1 each, against 1.2 for the twelve
        // cards of two seats.
        EXPECT_NEAR(moves.drawCompleteTimes[0] - t0, (0.6f + 0.9f + 0.75f + 3.6f + 0.4f) * T, 0.02f);
        EXPECT_EQ(moves.drawCompletes[0], lastTrump);
        EXPECT_TRUE(deck->Cards().empty());
        EXPECT_FALSE(deck->Shadow->activeSelf());
        for (int seat = 1; seat <= 6; ++seat) EXPECT_EQ(HandOf(seat)->CardsCount(), 6);
        EXPECT_NEAR(Animations()->TrumpSuitAlpha(), 1, 1e-4f);
        EXPECT_EQ(Animations()->TrumpSuit->sprite, Animations()->SuitD);
        deck->SetDefaultState();
        for (Hand* hand : hands) hand->SetDefaultState();
        engine::Object::Destroy(game->gameObject());
        StepFrames(1);
    }
}

TEST_F(DeckTest, ARefillServesTheAttackerFirstAndTheDefenderLast) {
    MakeTable(4);
    deck->SetCards(8, trump, trump, CardSuit::suit_S);
    // Keeps the order of the full pile, since the deck's own list shrinks as cards go out. Eight
    // cards and the trump make nine.
    const std::vector<Card*> pile = deck->Cards();
    ASSERT_EQ(pile.size(), 9u);
    EXPECT_EQ(Label(), "9");
    std::vector<CardValue> fill;
    for (int seat = 1; seat <= 4; ++seat)
        fill.emplace_back(CardIdText("f" + std::to_string(seat)), CardRank::rank_7, CardSuit::suit_C, 10 + seat);
    // The last two arguments are the attacker's seat 3 and the defender's seat 4. The entries are
    // listed by seat, so the serving order cannot come from the list.
    deck->FillStart(fill, 3, 4);
    StepSeconds(0.55f);
    // Seats in the order served: the attacker 3, then 1, 2, and the defender 4.
    const int order[] = {3, 1, 2, 4};
    for (int k = 0; k < 4; ++k) {
        const std::vector<Card*> held = HandOf(order[k])->Cards();
        ASSERT_EQ(held.size(), 1u) << order[k];
        // The cards leave from the front of the pile: seat 3 gets pile[0], seat 1 pile[1], seat 2
        // pile[2] and the defender pile[3].
        EXPECT_EQ(held[0], pile[static_cast<std::size_t>(k)]) << order[k];
        EXPECT_EQ(held[0]->Value().Id.str(), "f" + std::to_string(order[k]));
    }
    StepSeconds(0.5f + 0.75f + 0.8f + 0.75f);
    EXPECT_EQ(moves.grabFilled, 1);
    // Nine cards less the four handed out.
    EXPECT_EQ(Label(), "5");
}

TEST_F(DeckTest, TheTrumpCardGoesLastToItsSeatInARefillAndAnEmptyTalonShowsTheSign) {
    MakeTable(2);
    deck->SetCards(1, trump, trump, CardSuit::suit_S);
    Card* trumpCard = deck->TrumpCard();
    // The trump is listed first on purpose of the check below: it must still arrive second, as the
    // object that lay under the deck. Position 12 sends both cards to seat 2.
    std::vector<CardValue> fill = {CardValue(CardIdText("trump"), CardRank::rank_9, CardSuit::suit_S, 12),
                                   CardValue(CardIdText("x"), CardRank::rank_7, CardSuit::suit_C, 12)};
    deck->FillStart(fill, 1, 2);
    StepSeconds(0.55f);
    const std::vector<Card*> held = HandOf(2)->Cards();
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[1], trumpCard);
    EXPECT_EQ(held[1]->Value().Id.str(), "trump");
    StepSeconds(3.0f);
    EXPECT_EQ(moves.grabFilled, 1);
    // Both cards are gone, so the sign takes over showing the trump suit.
    EXPECT_TRUE(Animations()->IsTrumpSuitShown());
    EXPECT_EQ(Animations()->TrumpSuit->sprite, Animations()->SuitS);
}

TEST_F(DeckTest, GatheringThirtySixCardsTakesTwoSecondsAtAnyGameSpeed) {
    for (const float T : {1.0f, 0.25f}) {
        SCOPED_TRACE(T);
        ZavikGame::TimeScale = T;
        // Twenty cards in the pile and sixteen loose ones make the thirty-six.
        deck->LocateToConfirmationPosition(20);
        std::vector<Card*> muck, handCards, table;
        for (int i = 0; i < 16; ++i) {
            Card* card = CardTableLink::TakeCard()->GetComponent<Card>();
            // The loose cards start open and away from the deck, so the later checks for closed
            // cards in place prove that the gathering did it.
            card->SetIsOpened(true);
            card->transform()->SetPosition(Vec3(300, -300, 0));
            (i < 6 ? muck : i < 12 ? handCards : table).push_back(card);
        }
        // The pile's order is copied before the gathering puts other cards in front of it and
        // behind it.
        const std::vector<Card*> pile = deck->Cards();
        audio->ClearJournal();
        deck->CollectCards(muck, handCards, table);
        EXPECT_EQ(audio->StartsOf("game_shuffle_end"), 1);
        std::vector<Card*> expected = muck;
        expected.insert(expected.end(), handCards.begin(), handCards.end());
        expected.insert(expected.end(), pile.begin(), pile.end());
        expected.insert(expected.end(), table.begin(), table.end());
        EXPECT_EQ(deck->Cards(), expected);
        // The table cards go to the end, so the last of them becomes the bottom card.
        EXPECT_EQ(deck->TrumpCard(), table.back());
        // The steps are not multiplied by T. At both speeds the end falls between 1.98 s and 2.02
        // s.
        StepSeconds(1.98f);
        EXPECT_TRUE(deck->IsInvoking("CollectCardsComplete"));
        StepSeconds(0.04f);
        EXPECT_FALSE(deck->IsInvoking("CollectCardsComplete"));
        for (Card* card : deck->Cards()) {
            EXPECT_FALSE(card->IsOpened());
            EXPECT_FALSE(card->IsAnimated());
            EXPECT_EQ(card->transform()->Parent(), deck->transform());
            EXPECT_NEAR(card->transform()->localScale().x, 0.7f, 1e-4f);
        }
        // The top card lies nearest the camera, the bottom card farthest.
        EXPECT_LT(deck->Cards().front()->transform()->position().z, deck->Cards().back()->transform()->position().z);
        deck->SetDefaultState();
    }
}

TEST_F(DeckTest, ASnapshotBuildsThePileWithItsLabelShadowAndSign) {
    struct Case {
        int count;
        bool trumpUnder;
        const char* label;
        bool shadow;
        float shadowBlend;  // 0 at the empty offset, 1 at the full one
        bool sign;
        bool hidden;
    };
    // The label counts the card underneath, so 30 reads "31". With only that card left it reads
    // "1" and there is no shadow; with nothing at all the label is empty, the sign shows and the
    // deck moves away.
    const Case cases[] = {
        {30, true, "31", true, 1, false, false}, {23, true, "24", true, 1, false, false},
        {1, true, "2", true, 0, false, false},   {0, true, "1", false, 0, false, false},
        {0, false, "", false, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        deck->SetCards(c.count, c.trumpUnder ? trump : CardValue(), trump, CardSuit::suit_S);
        EXPECT_EQ(Label(), c.label);
        EXPECT_EQ(deck->Shadow->activeSelf(), c.shadow);
        EXPECT_EQ(Animations()->IsTrumpSuitShown(), c.sign);
        if (c.hidden) EXPECT_EQ(deck->transform()->position(), Vec3(-2000, 0, 0));
        if (!c.hidden) {
            EXPECT_EQ(deck->transform()->position(), Vec3(-200, 60, 0));
            Card* bottom = deck->TrumpCard();
            EXPECT_TRUE(bottom->IsOpened());
            EXPECT_FALSE(bottom->IsValid());
            EXPECT_EQ(bottom->Value(), trump);
            // The card sticks out sideways by 0.33 of 126, which is 41.58.
            EXPECT_NEAR(bottom->transform()->localPosition().x, 0.33f * 126, 1e-3f);
            EXPECT_FLOAT_EQ(bottom->transform()->localPosition().z, 1);
        }
        if (c.shadow) {
            const std::vector<Card*> cards = deck->Cards();
            // The last entry is the card underneath, so the one before it is the lowest card of
            // the pile proper, where the shadow hangs. A shadow is expected only from one such
            // card up, so the index is valid.
            const Vec3 last = cards[cards.size() - 2]->transform()->localPosition();
            const Vec3 empty(-7, -17.3f, 30), full(-11.5f, -27.5f, 30);
            // A blend of 0 gives the empty offset and 1 the full one. With 23 cards the blend is
            // already 1, with a single card it is 0.
            const Vec3 expected = last + empty + (full - empty) * c.shadowBlend;
            const Vec3 at = deck->Shadow->transform()->localPosition();
            EXPECT_NEAR(at.x, expected.x, 1e-3f);
            EXPECT_NEAR(at.y, expected.y, 1e-3f);
            EXPECT_NEAR(at.z, expected.z, 1e-3f);
        }
    }
    // The pile's layout: the top card leftmost and nearest, each card 0.7 of full size.
    deck->SetCards(35, trump, trump, CardSuit::suit_S);
    const std::vector<Card*> cards = deck->Cards();
    // Thirty-five cards lie above the trump, and the front one sits at -35. Smaller z is nearer,
    // while the trump lies behind them at 1.
    EXPECT_FLOAT_EQ(cards.front()->transform()->localPosition().z, -35);
    EXPECT_LT(cards.front()->transform()->localPosition().x, cards[30]->transform()->localPosition().x);
    for (Card* card : cards) {
        EXPECT_FLOAT_EQ(card->transform()->localScale().x, 0.7f);
        EXPECT_EQ(card->transform()->Parent(), deck->transform());
    }
}

TEST_F(DeckTest, AShortPileDealsWhatItHoldsAndAsksOnceForAFullSnapshot) {
    struct Case {
        const char* label;
        // The value -1 stands for a pile without even the trump card.
        int pile;  // cards at position 0 besides the trump card
        bool refill;
        int dealt;
        int requests;
        bool completes;
    };
    // The deal wants 12 cards but finds 4 + 1 = 5, and the refill wants 4 but finds 1 + 1 = 2.
    // Both hand out what is there, ask once and do not complete. A refill from nothing deals
    // nothing and does not ask.
    const Case cases[] = {
        {"deal", 4, false, 5, 1, false},
        {"refill running out", 1, true, 2, 1, false},
        {"refill from an empty pile", -1, true, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MakeTable(2);
        moves = RecordingMoves();
        engine::test::LogCapture log;
        if (c.pile >= 0)
            deck->SetCards(c.pile, trump, trump, CardSuit::suit_S);
        else
            deck->SetCards(0, CardValue(), trump, CardSuit::suit_S);
        if (c.refill) {
            std::vector<CardValue> fill;
            for (int i = 0; i < 4; ++i)
                fill.emplace_back(CardIdText("f" + std::to_string(i)), CardRank::rank_8, CardSuit::suit_H, 11 + i % 2);
            deck->FillStart(fill, 1, 2);
        } else {
            deck->DistributionStart(36, DealtHands(2), trump, trump, CardValue(), 2);
        }
        // A full two-seat deal takes 4.25 s, so after 8 s a missing completion is not merely a
        // late one.
        StepSeconds(8);
        EXPECT_EQ(HandOf(1)->CardsCount() + HandOf(2)->CardsCount(), c.dealt);
        EXPECT_EQ(moves.updateRequests, c.requests);
        // Adds the two kinds of completion, since a case runs either a deal or a refill. Neither
        // may report that it finished.
        EXPECT_EQ(moves.drawCompletes.size() + static_cast<std::size_t>(moves.grabFilled), c.completes ? 1u : 0u);
        if (c.requests) EXPECT_FALSE(log.Texts(engine::LogLevel::Error).empty());
        deck->SetDefaultState();
        for (Hand* hand : hands) hand->SetDefaultState();
        engine::Object::Destroy(game->gameObject());
        StepFrames(1);
    }
}

TEST_F(DeckTest, DealtEntriesForSeatsOutsideTheRoomAreSkippedAndMissingOnesDealEmptyCards) {
    MakeTable(2);
    deck->LocateToConfirmationPosition(36);
    std::vector<CardValue> hands = DealtHands(2);
    // Index 6 is the first entry of seat 2, because the list is grouped by seat.
    hands.erase(hands.begin() + 6);  // seat 2 lacks one card
    // Position 17 means seat 7, which a room of two does not have.
    hands.emplace_back(CardIdText("stray"), CardRank::rank_A, CardSuit::suit_H, 17);
    engine::test::LogCapture log;
    deck->DistributionStart(36, hands, trump, trump, CardValue(), 2);
    StepSeconds(5);
    // 11 entries in the room, dealt from seat 2 round: seat 2 gets six cards for its five entries
    // (one card without a face), seat 1 five of its six.
    EXPECT_EQ(HandOf(1)->CardsCount(), 5);
    const std::vector<CardValue> seat2 = HandOf(2)->GetCardValues();
    ASSERT_EQ(seat2.size(), 6u);
    EXPECT_EQ(std::count_if(seat2.begin(), seat2.end(), [](const CardValue& v) { return v.IsHidden(); }), 1);
    bool mentioned = false;
    for (const std::string& line : log.Texts(engine::LogLevel::Error))
        mentioned = mentioned || line.find("outside the room") != std::string::npos;
    EXPECT_TRUE(mentioned);
    // Unlike a short pile, bad entries do not stop the deal, which still completes once.
    EXPECT_EQ(moves.drawCompletes.size(), 1u);
}

}  // namespace
}  // namespace zavik::test

// The discard pile with real pooled cards: the first flight's pair order, the second flight's
// landing times, the depth steps of a pile that grows, the rebuild from a snapshot's count, and
// handing the cards on or back to the pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "cards_fixture.h"
#include "table/DeckPool.h"
#include "table/Muck.h"

namespace zavik::test {
namespace {

using engine::Vec3;

// Runs the discard pile on pooled cards and measures where, when and how deep they land. Tests
// take face-up cards from the pool, hand them to one of the flights or to MoveCards, and step the
// virtual clock in fine frames while noting when each card stops. Depth is the common thread: a
// card's z is -3 times its place in the pile, so cards that join later continue from the count
// already lying there. The jitter comes from the fixture's random source, which makes the scatter
// and the choice of flight repeatable.
class MuckTest : public CardsFixture {
protected:
    // The scatter is checked against this anchor: x may run from 30 below to 50 above it, 270 to
    // 350, and y 150 either way, -80 to 220.
    static constexpr float kAnchorX = 300, kAnchorY = 70;

    void SetUp() override {
        CardsFixture::SetUp();
        RegisterPool();
        muck = Muck::Build(nullptr, Vec3(kAnchorX, kAnchorY, 0));
        muck->JitterSource = &random;
    }

    // Table cards as the slots give them: face up, spread over the table.
    std::vector<Card*> TableCards(int count) {
        std::vector<Card*> cards;
        for (int i = 0; i < count; ++i) {
            Card* card = DeckPool::TakeCard()->GetComponent<Card>();
            card->SetDefaultState();
            card->SetValue(CardValue(CardIdText("t" + std::to_string(i)), CardRank::rank_7, CardSuit::suit_D, 0));
            card->SetIsOpened(true);
            // Cards stand 40 apart from x = -200, so the eighth is at 80; all of them start
            // outside the pile's x range.
            card->transform()->SetPosition(Vec3(-200 + 40.0f * static_cast<float>(i), 0, 0));
            cards.push_back(card);
        }
        return cards;
    }

    // Steps in fine frames until `seconds` have passed, noting when each card stopped moving.
    std::map<Card*, float> LandingTimes(const std::vector<Card*>& cards, float seconds) {
        // Times count from this call, so it must follow the start of the flight directly. The 2.5
        // ms frames keep the measuring error well inside the tests' 0.01 s tolerance.
        const float t0 = engine::Time().time();
        std::map<Card*, float> landed;
        StepFor(seconds, 1.0f / 400, [&] {
            // Only the first still frame is recorded. A card still flying at the end is missing
            // from the map, which is why callers assert its presence before reading a time.
            for (Card* card : cards)
                if (!landed.count(card) && !card->IsAnimated()) landed[card] = engine::Time().time() - t0;
        });
        return landed;
    }

    Muck* muck = nullptr;
};

TEST_F(MuckTest, TheFirstFlightKeepsPairsAndSendsTheMiddleOnesFirst) {
    struct Case {
        int count;
        std::vector<int> order;
    };
    // Counted in pairs from 1, twelve cards fly as pairs 4, 1, 5, 2, 6, 3, ten as 3, 1, 4, 2, 5
    // and eight as 2, 3, 1, 4. Six or fewer keep their order.
    const Case cases[] = {
        {12, {6, 7, 0, 1, 8, 9, 2, 3, 10, 11, 4, 5}},
        {10, {4, 5, 0, 1, 6, 7, 2, 3, 8, 9}},
        {8, {2, 3, 4, 5, 0, 1, 6, 7}},
        {6, {0, 1, 2, 3, 4, 5}},
        {2, {0, 1}},
        {0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Muck::FlightOrder(c.count), c.order) << c.count;
}

TEST_F(MuckTest, FourBeatenPairsLandPairTwoThreeOneFourOfTheReversedRowAtDeepeningDepths) {
    // Five cards lie there already, so the new ones take the places from 5 on.
    muck->UpdateCards(5);
    const std::vector<Card*> cards = TableCards(8);
    // The flight gets its own copy of the list; the original keeps the t0 to t7 order that the
    // indices below rely on.
    std::vector<Card*> moved = cards;
    audio->ClearJournal();
    muck->MoveCardsAnimation1(moved, 5);
    EXPECT_EQ(audio->StartsOf("game_bito_1"), 1);
    const std::map<Card*, float> landed = LandingTimes(cards, 1.5f);
    // Reversed, the row is t7 t6 t5 ... t0; its pairs 2, 3, 1, 4 fly one card every 0.1 s.
    const std::vector<int> flown = {5, 4, 3, 2, 7, 6, 1, 0};
    for (std::size_t k = 0; k < flown.size(); ++k) {
        Card* card = cards[static_cast<std::size_t>(flown[k])];
        SCOPED_TRACE(k);
        ASSERT_TRUE(landed.count(card));
        // Each flight takes 0.4 s: the first card lands at 0.4 s and the eighth at 0.7 + 0.4 = 1.1
        // s, inside the 1.5 s watched.
        EXPECT_NEAR(landed.at(card), 0.1f * static_cast<float>(k) + 0.4f, 0.01f);
        // Depth follows the order of flight, not the row: -15 for the first card down to -36 for
        // the eighth.
        EXPECT_FLOAT_EQ(card->transform()->position().z, -3.0f * static_cast<float>(5 + k));
        EXPECT_FALSE(card->IsOpened());
        EXPECT_FALSE(card->IsValid());
        EXPECT_NEAR(card->transform()->localScale().x, Muck::kScale, 1e-4);
        const Vec3 p = card->transform()->position();
        EXPECT_GE(p.x, kAnchorX - 30 - 1e-3);
        EXPECT_LE(p.x, kAnchorX + 50 + 1e-3);
        EXPECT_GE(p.y, kAnchorY - 150 - 1e-3);
        EXPECT_LE(p.y, kAnchorY + 150 + 1e-3);
    }
}

TEST_F(MuckTest, TheSecondFlightLandsTwelveCardsInTwoWavesAndALargerBatchReusesTheLastTiming) {
    for (const int count : {12, 14}) {
        SCOPED_TRACE(count);
        // Empties the pile of the previous count, so that both batches start at depth 0.
        muck->SetDefaultState();
        const std::vector<Card*> cards = TableCards(count);
        audio->ClearJournal();
        muck->MoveCardsAnimation2(cards, 0);
        EXPECT_EQ(audio->StartsOf("game_bito_2"), 1);
        const std::map<Card*, float> landed = LandingTimes(cards, 1.2f);
        for (int k = 0; k < count; ++k) {
            Card* card = cards[static_cast<std::size_t>(k)];
            ASSERT_TRUE(landed.count(card)) << k;
            // The first six land at 0.5 s and the rest at 0.8 s. With fourteen cards the last two
            // have no timing of their own and land with the second wave.
            EXPECT_NEAR(landed.at(card), k < 6 ? 0.5f : 0.8f, 0.01f) << k;
            EXPECT_FLOAT_EQ(card->transform()->position().z, -3.0f * static_cast<float>(k)) << k;
            EXPECT_FALSE(card->IsOpened()) << k;
        }
    }
}

TEST_F(MuckTest, MovedCardsJoinThePileWhicheverFlightIsDrawn) {
    int first = 0, second = 0;
    for (int round = 0; round < 8; ++round) {
        // Fixed seeds 0 to 7 give the same draws on every run, so the demand that both flights
        // occur can't fail by chance.
        random.InitState(static_cast<std::uint64_t>(round));
        muck->SetDefaultState();
        audio->ClearJournal();
        muck->UpdateCards(2);
        const std::vector<Card*> cards = TableCards(4);
        muck->MoveCards(cards);
        first += audio->StartsOf("game_bito_1");
        second += audio->StartsOf("game_bito_2");
        // Long enough for either flight: with four cards the first ends at 0.3 + 0.4 = 0.7 s, the
        // second at 0.5 s.
        StepSeconds(1.2f);
        const std::vector<Card*> pile = muck->Cards();
        ASSERT_EQ(pile.size(), 6u);
        std::vector<float> depths;
        for (Card* card : pile) depths.push_back(card->transform()->position().z);
        // Sorted because the two flights may give the depths out in a different order. What counts
        // is that the steps 0 to -15 are each used once: two by the old cards, four by the new.
        std::sort(depths.begin(), depths.end());
        EXPECT_EQ(depths, (std::vector<float>{-15, -12, -9, -6, -3, 0}));
    }
    EXPECT_EQ(first + second, 8);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
}

TEST_F(MuckTest, ASnapshotRebuildsThePileAtOnceAndTheCardsGoOnOrBack) {
    muck->UpdateCards(6);
    std::vector<Card*> pile = muck->Cards();
    ASSERT_EQ(pile.size(), 6u);
    for (std::size_t k = 0; k < pile.size(); ++k) {
        Card* card = pile[k];
        EXPECT_FALSE(card->IsOpened());
        // No frame has been stepped since the rebuild, so the cards must have been placed without
        // a flight.
        EXPECT_FALSE(card->IsAnimated());
        EXPECT_FLOAT_EQ(card->transform()->position().z, -3.0f * static_cast<float>(k));
        const Vec3 p = card->transform()->position();
        EXPECT_GE(p.x, kAnchorX - 30 - 1e-3);
        EXPECT_LE(p.x, kAnchorX + 50 + 1e-3);
        EXPECT_GE(p.y, kAnchorY - 150 - 1e-3);
        EXPECT_LE(p.y, kAnchorY + 150 + 1e-3);
        EXPECT_EQ(card->transform()->Parent(), muck->MuckTransform.Get());
    }

    muck->UpdateCards(0);
    EXPECT_TRUE(muck->Cards().empty());
    for (Card* card : pile) EXPECT_FALSE(card->gameObject()->activeSelf()) << "back in the pool";

    muck->UpdateCards(3);
    pile = muck->Cards();
    const std::vector<Card*> taken = muck->ExtractCards();
    EXPECT_EQ(taken, pile);
    EXPECT_TRUE(muck->Cards().empty());
    for (Card* card : taken) {
        EXPECT_TRUE(card->gameObject()->activeSelf());
        // The cards leave active and without a parent, so the pile's own transform no longer
        // carries them.
        EXPECT_EQ(card->transform()->Parent(), nullptr);
    }
    // Resetting the pile must not touch cards it has handed on; one returned to the pool would be
    // inactive, as after UpdateCards(0) above.
    muck->SetDefaultState();
    for (Card* card : taken) EXPECT_TRUE(card->gameObject()->activeSelf()) << "the deck holds them now";
}

}  // namespace
}  // namespace zavik::test

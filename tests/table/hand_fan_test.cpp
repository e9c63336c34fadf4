// The fan a hand lays its cards out in: the default six-card fan, few cards keeping the spacing
// of MinCardsCount, the single card, the other seats' turn, the hover and the offsets, and the
// preview twin's one difference.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cards_fixture.h"
#include "table/HandFan.h"
#include "table/HandLocator.h"
#include "table/records/SeatLayouts.h"

namespace zavik::test {
namespace {

using engine::Vec3;

// Holds just what differs from card to card; the other two rotation angles are the same for each
// card and are checked as constants.
struct Expected {
    float x, y, z, rotationZ;
};

void ExpectPlaces(const std::vector<HandFan::Place>& places, const std::vector<Expected>& expected) {
    // ASSERT leaves this helper alone, not the calling test: it keeps the loop from reading past
    // the shorter list while the caller goes on to its next case.
    ASSERT_EQ(places.size(), expected.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        SCOPED_TRACE("card " + std::to_string(i));
        EXPECT_NEAR(places[i].Position.x, expected[i].x, 0.01f);
        EXPECT_NEAR(places[i].Position.y, expected[i].y, 0.01f);
        EXPECT_FLOAT_EQ(places[i].Position.z, expected[i].z);
        EXPECT_FLOAT_EQ(places[i].Rotation.x, 0);
        // The 180 degrees go with an open hand, so this helper suits places computed with the open
        // flag set.
        EXPECT_FLOAT_EQ(places[i].Rotation.y, 180);
        EXPECT_NEAR(places[i].Rotation.z, expected[i].rotationZ, 1e-3f);
    }
}

TEST(HandFanTest, TheDefaultFanAndFewCardsCentredOnTheSpacingOfMinCardsCount) {
    // The values at construction: span asin(0.25), centre 1388.84 below, and a ladder that steps
    // each later card up to 10 units inwards.
    const HandFan fan;
    struct Case {
        const char* label;
        int n;
        std::vector<Expected> expected;
    };
    // The turn runs from -30 to 30. Six cards divide it into five gaps of 12 degrees. Three cards
    // keep the four gaps of a five-card fan, 15 degrees each, and so take -15, 0 and 15 instead of
    // spreading to the ends. Each later card also lies 5 lower in z.
    const Case cases[] = {
        {"six cards",
         6,
         {{-176.41f, 0, 0, -30},
          {-106.00f, 6.81f, -5, -18},
          {-35.35f, 10.05f, -10, -6},
          {35.35f, 9.71f, -15, 6},
          {105.92f, 5.81f, -20, 18},
          {176.20f, -1.65f, -25, 30}}},
        // The middle three places of a five-card fan.
        {"three cards of five", 3, {{-88.38f, 8.37f, 0, -15}, {0, 9.49f, -5, 0}, {88.17f, 5.04f, -10, 15}}},
        {"one card", 1, {{0, 11.16f, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The third argument is the card count from which the placing offsets apply, the last one
        // the hovered card, with -1 for none.
        ExpectPlaces(fan.Places(c.n, true, 3, -1), c.expected);
    }
    EXPECT_TRUE(fan.Places(0, true, 3, -1).empty());
}

TEST(HandFanTest, OneCardIsItsOwnCaseEvenWhenMinCardsCountIsOneOrLess) {
    // A spacing taken over MinCardsCount - 1 gaps would have zero gaps for 1 and a negative number
    // for 0 and -3. A lone card therefore has to be placed in the middle without that division.
    for (const int min : {1, 0, -3}) {
        SCOPED_TRACE(min);
        HandFan fan;
        fan.MinCardsCount = min;
        ExpectPlaces(fan.Places(1, true, 3, -1), {{0, 11.16f, 0, 0}});
        // From two cards on the fan spreads over its whole span.
        ExpectPlaces(fan.Places(2, true, 3, -1), {{-176.41f, 0, 0, -30}, {176.41f, 0, -5, 30}});
    }
}

TEST(HandFanTest, SeatLayoutsWhoseFanNeedsFewerThanTwoPlacesAreRefused) {
    std::ifstream in(std::string(ZAVIK_SOURCE_DIR) + "/assets/Zavik/Table/SeatLayouts.json");
    // The extra parentheses around the first iterator matter: without them the line would declare
    // a function instead of reading the file.
    const std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The untouched text has to parse first. Otherwise the refusals below could come from
    // something other than the changed number.
    ASSERT_TRUE(SeatLayouts::Parse(shipped).has_value());
    for (const char* min : {"1", "0", "-2"}) {
        std::string text = shipped;
        const std::string key = "\"min_cards\": 5";
        // Finds the first fan with this exact spelling and changes that one alone, so a single bad
        // fan is enough to refuse the whole text. The assertion fails if the shipped file no
        // longer contains it.
        const auto at = text.find(key);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, key.size(), std::string("\"min_cards\": ") + min);
        std::string why;
        EXPECT_FALSE(SeatLayouts::Parse(text, &why).has_value()) << min;
        EXPECT_NE(why.find("min_cards"), std::string::npos) << why;
    }
}

TEST(HandFanTest, OtherSeatsTurnTheOtherWayAndTheOffsetsHoverAndProtrusionMoveAlongTheRadius) {
    HandFan fan;
    const auto plain = fan.Places(5, false, 3, -1);
    ASSERT_EQ(plain.size(), 5u);
    // For the other seats the turn falls from 210 to 150, 30 degrees either side of 180, where an
    // open hand's rises from -30 to 30.
    EXPECT_EQ(plain[0].Rotation, Vec3(0, 0, 120 + 90));
    EXPECT_EQ(plain[4].Rotation, Vec3(0, 0, 60 + 90));

    // Measures how far a card moved outwards (positive) or inwards (negative) from the fan's
    // centre, by projecting its shift on the line from the centre to its plain place. The centre
    // takes the card's own z, so depth plays no part.
    auto along = [&](int i, const std::vector<HandFan::Place>& moved) {
        const Vec3 d = moved[static_cast<std::size_t>(i)].Position - plain[static_cast<std::size_t>(i)].Position;
        const Vec3 radius = plain[static_cast<std::size_t>(i)].Position - Vec3(0, -1388.8416f, plain[i].Position.z);
        const float r = std::sqrt(radius.x * radius.x + radius.y * radius.y);
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        // The shift, signed along the card's radius.
        return len < 1e-4f ? 0.0f : (d.x * radius.x + d.y * radius.y) / r;
    };
    // Hovering card 1 lifts it by 40 and leaves its neighbour where it was.
    const auto hovered = fan.Places(5, false, 3, 1);
    EXPECT_NEAR(along(1, hovered), 40, 0.01f);
    EXPECT_NEAR(along(2, hovered), 0, 0.01f);

    HandFan offsets;
    offsets.RightPlacingOffset = 20;
    offsets.LeftPlacingOffset = -20;
    offsets.LadderOffset = -10;
    offsets.ProtuberantOffset = 30;
    // Over five cards the placing offset runs 20, 10, 0, -10, -20. The first and last card show it
    // alone, as the protrusion is 0 there; the middle one has no placing offset and shows the full
    // protrusion of 30.
    const auto moved = offsets.Places(5, false, 3, -1);
    // Beyond the ladder both share: placing 20 .. -20 and protrusion 0 .. 30 .. 0.
    EXPECT_NEAR(along(0, moved), 20, 0.01f);
    EXPECT_NEAR(along(2, moved), 30, 0.01f);
    EXPECT_NEAR(along(4, moved), -20, 0.01f);

    HandFan ladder;
    ladder.LadderLookAtAngle = 40;
    const auto turned = ladder.Places(5, false, 3, -1);
    // The middle card has two of the four steps to the last card left: 40 * 2 / 4, shared over
    // five cards, is 4 degrees. The last card has none left, so its turn stays.
    EXPECT_NEAR(turned[2].Rotation.z - plain[2].Rotation.z, 40.0f * 2 / 4 / 5, 1e-4f);
    EXPECT_NEAR(turned[4].Rotation.z, plain[4].Rotation.z, 1e-4f) << "the last card keeps its turn";
}

TEST(HandFanTest, ThePreviewAppliesThePlacingOffsetsFromTwoCardsTheHandFromThree) {
    HandFan fan;
    fan.RightPlacingOffset = 25;
    const auto plain = HandFan().Places(2, true, 3, -1);
    const auto hand = fan.Places(2, true, 3, -1);
    // Two cards are below the hand's limit of 3 but reach this limit of 2. The first card's radius
    // points to 90 + 14.4775 / 8, about 91.8 degrees, so an offset of 25 along it moves x by about
    // -0.79.
    const auto preview = fan.Places(2, true, 2, -1);
    EXPECT_EQ(hand[0].Position, plain[0].Position);
    EXPECT_NE(preview[0].Position, plain[0].Position);
    // Two cards of five sit an eighth of the span either side of the middle.
    EXPECT_NEAR(preview[0].Position.x - plain[0].Position.x, 25 * std::cos((90 + 14.4775f / 8) * 3.14159265f / 180),
                0.01f);
}

class HandLocatorTest : public CardsFixture {};

TEST_F(HandLocatorTest, ThePreviewBuildsItsCardsOnceRebuildsAfterACountChangeAndLaysThemOut) {
    engine::GameObject* object = engine::GameObject::Create("Preview");
    object->transform()->SetPosition(Vec3(0, -400, 0));
    auto* locator = object->AddComponent<HandLocator>();
    locator->RandomSource = &random;
    locator->TestCardsCount = 4;
    locator->TestIsOpen = true;
    locator->UpdateCards();
    std::vector<Card*> cards = locator->Cards();
    ASSERT_EQ(cards.size(), 4u);
    // Asks for the places with 2, the limit the preview uses. Just the positions are compared with
    // the cards.
    const auto places = locator->Places(4, false, 2, -1);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        EXPECT_TRUE(cards[i]->IsOpened());
        // The preview deals cards a game could hold: ranks from 6 up and suit values no higher
        // than 4.
        EXPECT_GE(static_cast<int>(cards[i]->Value().Rank), 6);
        EXPECT_LE(static_cast<int>(cards[i]->Value().Suit), 4);
        EXPECT_EQ(cards[i]->transform()->localPosition(), places[i].Position);
        EXPECT_EQ(cards[i]->CardAnimation->CurrentMeshState(), MeshState::OneSided);
    }
    locator->UpdateCards();
    // Compares the pointers, so it proves that the very same cards were kept and not replaced by
    // equal ones.
    EXPECT_EQ(locator->Cards(), cards) << "the same count keeps the cards";
    locator->TestCardsCount = 2;
    // A changed count takes two calls: this one removes the old cards and their container, the
    // next builds the new ones. The pointers in `cards` must not be used from here on.
    locator->UpdateCards();
    EXPECT_TRUE(locator->Cards().empty()) << "a changed count throws the preview away";
    EXPECT_FALSE(locator->CardsContainer);
    locator->UpdateCards();
    EXPECT_EQ(locator->Cards().size(), 2u);
}

}  // namespace
}  // namespace zavik::test

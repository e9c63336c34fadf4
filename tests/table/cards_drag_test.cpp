// The main player's drag, driven by pointer events through the engine's event system onto the
// card's own collider: which cards can be picked up, the bottom-line pin, the no-return line with
// its strict 0.15 s rule, the bend and tilt, and what a release reports.
#include <gtest/gtest.h>

#include "cards_fixture.h"
#include "engine/render/WorldRenderers.h"
#include "engine/ui/EventSystem.h"
#include "table/CardDrag.h"

namespace zavik::test {
namespace {

using engine::Vec2;
using engine::Vec3;

class CardDragTest : public CardsFixture {
protected:
    void SetUp() override {
        CardsFixture::SetUp();
        card = MakeCard(CardValue("9c", CardRank::rank_9, CardSuit::suit_C));
        card->transform()->SetPosition(Vec3(0, -500, 0));
        card->transform()->SetLocalRotation(Vec3(0, 180, 0));
        card->SetIsOpened(true);
        card->SetIsValid(true);
        card->CardAnimation->SetCurrentMeshState(MeshState::DoubleSided);
        StepFrames(1);
        audio->ClearJournal();
        // Whole-number moments from here on, so "exactly 0.15 s" is exact.
        engine::Time().Reset();
    }

    // The screen point over a world point (one pixel per unit, origin at the screen's centre).
    static Vec2 Screen(float x, float y) { return Vec2(x + 375, y + 667); }
    static engine::EventSystem& Events() { return engine::EventSystem::Current(); }
    static void Step(float dt) { engine::Engine::Instance().Step(dt); }

    Card* card = nullptr;
};

TEST_F(CardDragTest, TheLinesFollowTheReferenceHeightOfTheScreen) {
    Events().PointerDown(Screen(0, -500));
    EXPECT_FLOAT_EQ(card->CardDrag->BottomLine(), -667 + 100);
    EXPECT_FLOAT_EQ(card->CardDrag->NoReturnPoint(), -667 + 300);
    Events().PointerUp(Screen(0, -500));
    // A wider window keeps the reference height; a narrower one is taller in world units.
    engine::Screen::SetSize(750, 1500);
    Events().PointerDown(Screen(0, -500));
    EXPECT_NEAR(card->CardDrag->NoReturnPoint(), -1500.0f / 2 + 300, 0.01f);
    Events().PointerUp(Screen(0, -500));
}

TEST_F(CardDragTest, OnlyAValidCardAtRestOrSlidingIntoItsHandPlaceCanBePickedUp) {
    struct Case {
        const char* label;
        bool valid;
        std::optional<CardAnimationName> running;
        bool picked;
    };
    const Case cases[] = {
        {"valid, at rest", true, std::nullopt, true},
        {"not valid", false, std::nullopt, false},
        {"sliding into its hand place", true, CardAnimationName::rebuild_hand, true},
        {"flying in from the deck", true, CardAnimationName::fill_card, false},
        {"flying to the table", true, CardAnimationName::hit_main, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        moves = RecordingMoves();
        audio->ClearJournal();
        card->transform()->SetPosition(Vec3(0, -500, 0));
        card->SetIsValid(c.valid);
        if (c.running) {
            CardAnimationParams params;
            params.Name = *c.running;
            params.IsLocal = true;
            params.Duration = 2;
            params.DestinationPosition = Vec3(0, -500, 0);
            params.DestinationScale = Vec3(1, 1, 1);
            params.DestinationRotation = Vec3(0, 180, 0);
            card->CardAnimation->PlayAnimation(params);
            Step(0.05f);
            ASSERT_TRUE(card->IsAnimated());
        }
        Events().PointerDown(Screen(0, -500));
        EXPECT_EQ(moves.dragStarts.size(), c.picked ? 1u : 0u);
        EXPECT_EQ(audio->StartsOf("game_card_pull"), c.picked ? 1 : 0);
        EXPECT_EQ(card->CardDrag->IsDragStopped(), !c.picked);
        if (c.running) EXPECT_EQ(card->IsAnimated(), !c.picked) << "a caught card stops sliding";
        Events().PointerUp(Screen(0, -500));
        EXPECT_EQ(moves.dragEnds.size(), c.picked ? 1u : 0u);
        card->CardAnimation->KillAllAnimations();
    }
}

TEST_F(CardDragTest, BelowTheBottomLineTheCardIsHeldOnItAndTheSlotsGoDark) {
    Events().PointerDown(Screen(0, -500));
    Events().PointerMove(Screen(120, -640));
    Step(0.02f);
    const Vec3 p = card->transform()->position();
    EXPECT_FLOAT_EQ(p.x, 0) << "no sideways follow below the line";
    EXPECT_FLOAT_EQ(p.y, -567);
    ASSERT_FALSE(moves.permissions.empty());
    EXPECT_FALSE(moves.permissions.back());
    EXPECT_TRUE(moves.drags.empty());
    // Between the lines the card follows the pointer.
    Events().PointerMove(Screen(120, -450));
    Step(0.02f);
    EXPECT_FLOAT_EQ(card->transform()->position().x, 120);
    EXPECT_FLOAT_EQ(card->transform()->position().y, -450);
    Events().PointerUp(Screen(120, -450));
    ASSERT_EQ(moves.dragEnds.size(), 1u);
    EXPECT_FALSE(moves.dragEnds[0].tryHit);
}

TEST_F(CardDragTest, HighlightingWaitsStrictlyMoreThanAFifteenthOfASecondPastTheNoReturnLine) {
    Events().PointerDown(Screen(0, -500));
    Events().PointerMove(Screen(0, -300));
    Step(0.25f);  // crosses the line at 0.25
    ASSERT_EQ(moves.permissions.size(), 1u);
    EXPECT_FALSE(moves.permissions.back());
    Step(0.15f);  // exactly 0.15 s past the crossing
    EXPECT_FALSE(moves.permissions.back());
    Step(0.0625f);
    EXPECT_TRUE(moves.permissions.back());
    // Dropping back between the lines and crossing again starts the wait anew.
    Events().PointerMove(Screen(0, -400));
    Step(0.0625f);
    EXPECT_FALSE(moves.permissions.back());
    Events().PointerMove(Screen(0, -300));
    Step(0.0625f);
    EXPECT_FALSE(moves.permissions.back());
    Step(0.125f);
    EXPECT_FALSE(moves.permissions.back());
    Step(0.0625f);
    EXPECT_TRUE(moves.permissions.back());
    EXPECT_FALSE(moves.drags.empty());
}

TEST_F(CardDragTest, AReleaseReportsAPlayAndAQuickFlickByTheNoReturnLine) {
    struct Case {
        const char* label;
        float releaseY;
        float heldPast;  // seconds between crossing and release
        bool tryHit;
        bool smartHit;
    };
    const Case cases[] = {
        {"flicked", -300, 0.1f, true, true},
        {"held", -300, 0.25f, true, false},
        {"pulled back", -420, 0.25f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        moves = RecordingMoves();
        card->transform()->SetPosition(Vec3(0, -500, 0));
        Events().PointerDown(Screen(0, -500));
        Events().PointerMove(Screen(0, -300));
        Step(0.5f);
        Events().PointerMove(Screen(0, c.releaseY));
        Step(c.heldPast);
        Events().PointerUp(Screen(0, c.releaseY));
        ASSERT_EQ(moves.dragEnds.size(), 1u);
        EXPECT_EQ(moves.dragEnds[0].tryHit, c.tryHit);
        EXPECT_EQ(moves.dragEnds[0].smartHit, c.smartHit);
        EXPECT_NEAR(moves.dragEnds[0].position.y, c.releaseY, 1e-3f);
        EXPECT_TRUE(card->CardDrag->IsDragStopped());
        Step(1.0f);
    }
}

TEST_F(CardDragTest, ThreeHundredUnitsPastTheNoReturnLineTheCardBendsAndTilts) {
    auto* bend = card->GetComponentInChildren<engine::BendDeformer>(true);
    ASSERT_NE(bend, nullptr);
    ASSERT_FALSE(bend->enabled());
    Events().PointerDown(Screen(0, -500));
    Events().PointerMove(Screen(0, -367 + 300));
    Step(0.02f);
    EXPECT_TRUE(bend->enabled()) << "the first frame switches the deformer on";
    EXPECT_FLOAT_EQ(bend->angle, 0);
    EXPECT_EQ(bend->pivotPosition, CardAnimation::kBendPivotPosition);
    Step(0.02f);
    EXPECT_NEAR(bend->angle, 27.27f, 0.01f);
    EXPECT_NEAR(card->transform()->rotation().x, 25, 1e-3f);
    EXPECT_NEAR(card->transform()->rotation().y, 180, 1e-3f);
    // Back between the lines the bend goes, the tilt stays.
    Events().PointerMove(Screen(0, -420));
    Step(0.02f);
    EXPECT_FLOAT_EQ(bend->angle, 0);
    EXPECT_NEAR(card->transform()->rotation().x, 25, 1e-3f);
    // A hand re-laying the card stops the drag: the pointer is ignored, the release still reported.
    card->StopDrag();
    Events().PointerMove(Screen(200, -420));
    Step(0.02f);
    EXPECT_FLOAT_EQ(card->transform()->position().x, 0);
    Events().PointerUp(Screen(200, -420));
    EXPECT_EQ(moves.dragEnds.size(), 1u);
}

}  // namespace
}  // namespace zavik::test

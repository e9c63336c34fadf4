// The twelve card animations: when each reports back and plays its sounds at both game speeds,
// where the card ends, which body shows; the cancelled trump show; the card eases.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "cards_fixture.h"
#include "engine/render/WorldRenderers.h"

namespace zavik::test {
namespace {

using engine::Vec3;

// Plays card animations by name on a loose card, steps the engine clock by hand and compares what
// the callbacks, the sound journal, the transform and the mesh report with expected moments. The
// first test walks the table from Cases() at two game speeds. The others take up what a table row
// cannot express: the random landing of a grab, a show cut short, the bend during a rebuild and
// the ease functions. They all share the screen, the clock and the seeded random source of the
// fixture, so moments are measured from a start time noted in the test.
class CardAnimationTest : public CardsFixture {};

// One row of the timeline table. The first fields are copied into CardAnimationParams, the rest
// are expectations. A default of -1 for a moment is itself a check: that callback must stay
// silent, as in the distribution row, which expects none of the three.
struct AnimationCase {
    const char* label;
    CardAnimationName name;
    // Says whether the target is given in local space. It is passed to the animation, while
    // endWorld picks the space in which the test reads the result.
    bool isLocal = true;
    bool isMainPlayer = false;
    bool open = false;  // the card's open flag before the call
    float duration = 0;
    float delay = 0;
    float callbackTime = 0;
    // Moments at game speed 1 (-1: never).
    float onStart = -1;
    float onComplete = -1;
    float onTime = -1;
    // Clip name and moment at game speed 1, listed in the order the clips start, because the test
    // compares the two lists index by index.
    std::vector<std::pair<const char*, float>> sounds;
    // Where the card ends: local (or world) position; rotation z; nothing to leave it unchecked.
    std::optional<Vec3> endPosition;
    bool endWorld = false;
    std::optional<float> endRotationZ;
    // Also decides the expected open flag: a card that ends DoubleSided must be open even if it
    // started closed, as in the hit and cover rows.
    MeshState endMesh = MeshState::OneSided;
    // False for an animation whose moments stay the same at every game speed; collect is the one
    // row that uses it.
    bool followsGameSpeed = true;
};

// Start and target differ on each axis, so a card that never moved cannot pass for one that
// landed, and distribution and light_up_trump can be shown to leave it in place.
const Vec3 kStart(10, 20, -5);
const Vec3 kTarget(120, -80, -2);

// Some rows pass a duration or delay that the animation must ignore. The hit_main row gives a
// duration of 5 and a delay of 0.5, yet expects completion at 0.24, so using either value would
// miss the moment. In the fill_card row completion falls at 0.75 + 0.4667 * 1.5, about 1.45 s, and
// the final z is the target's -2 less the IndexZ of 3, which is -5.
std::vector<AnimationCase> Cases() {
    return {
        {.label = "move",
         .name = CardAnimationName::move,
         .duration = 0.5f,
         .delay = 0.2f,
         .onStart = 0.2f,
         .onComplete = 0.7f,
         .endPosition = kTarget,
         .endRotationZ = 30},
        {.label = "rebuild_hand",
         .name = CardAnimationName::rebuild_hand,
         .duration = 0.3f,
         .onComplete = 0.3f,
         .endPosition = kTarget,
         .endRotationZ = 30},
        {.label = "distribution",
         .name = CardAnimationName::distribution,
         .duration = 0.3f,
         .endPosition = kStart,
         .endRotationZ = 0},
        {.label = "hit",
         .name = CardAnimationName::hit,
         .duration = 5,
         .delay = 0.1f,
         .onComplete = 0.38f,
         .sounds = {{"game_opponent_card_pull", 0.1f}, {"game_card_drop", 0.42f}},
         .endPosition = kTarget,
         .endRotationZ = 30,
         .endMesh = MeshState::DoubleSided},
        {.label = "hit_main",
         .name = CardAnimationName::hit_main,
         .duration = 5,
         .delay = 0.5f,
         .onComplete = 0.24f,
         .sounds = {{"game_card_drop", 0.32f}},
         .endPosition = kTarget,
         .endRotationZ = 30},
        {.label = "cover",
         .name = CardAnimationName::cover,
         .delay = 0.5f,
         .onComplete = 0.44f,
         .sounds = {{"game_opponent_card_pull", 0}, {"game_card_drop_done", 0.48f}},
         .endPosition = kTarget,
         .endRotationZ = 30,
         .endMesh = MeshState::DoubleSided},
        {.label = "cover_main",
         .name = CardAnimationName::cover_main,
         .delay = 0.5f,
         .onComplete = 0.204f,
         .sounds = {{"game_card_drop_done", 0.272f}},
         .endPosition = kTarget,
         .endRotationZ = 30},
        {.label = "fill_card",
         .name = CardAnimationName::fill_card,
         .isLocal = false,
         .duration = 1.5f,
         .delay = 0.75f,
         .onStart = 0.75f,
         .onComplete = 0.75f + 0.4667f * 1.5f,
         .sounds = {{"game_card_hand_pull", 0.75f + 0.075f}, {"game_card_hand_drop", 0.75f + 0.4667f * 1.5f}},
         .endPosition = Vec3(kTarget.x, kTarget.y, kTarget.z - 3),
         .endWorld = true,
         .endRotationZ = 30},
        {.label = "light_up_trump of another seat",
         .name = CardAnimationName::light_up_trump,
         .delay = 0.5f,
         .onComplete = 0.9f,
         .endPosition = kStart,
         .endRotationZ = 0},
        {.label = "light_up_trump of the main hand",
         .name = CardAnimationName::light_up_trump,
         .isMainPlayer = true,
         .open = true,
         .delay = 0.5f,
         .onComplete = 0.8667f,
         .endPosition = kStart,
         .endRotationZ = 0},
        {.label = "to_muck",
         .name = CardAnimationName::to_muck,
         .isLocal = false,
         .duration = 0.3f,
         .delay = 0.1f,
         .callbackTime = 0.25f,
         .onStart = 0.1f,
         .onComplete = 0.4f,
         .onTime = 0.25f,
         .sounds = {{"game_card_drop", 0.36f}},
         .endPosition = kTarget,
         .endWorld = true,
         .endRotationZ = 30},
        {.label = "collect",
         .name = CardAnimationName::collect,
         .isLocal = false,
         .duration = 0.3f,
         .delay = 0.1f,
         .callbackTime = 0.2f,
         .onStart = 0.1f,
         .onComplete = 0.4f,
         .onTime = 0.2f,
         .endPosition = kTarget,
         .endWorld = true,
         .endRotationZ = 30,
         .followsGameSpeed = false},
    };
}

TEST_F(CardAnimationTest, EveryNameReportsSoundsAndLandsOnItsTimelineAtBothGameSpeeds) {
    constexpr float dt = 1.0f / 200.0f;
    // A callback is seen at the end of the frame that fires it, so it may be one step late; the
    // extra 0.001 absorbs float rounding. Together they allow 0.006 s.
    constexpr float slack = dt + 1e-3f;
    // The scale multiplies times, so a smaller value means a faster game: at 0.25 the move that
    // completes at 0.7 s must complete at 0.175 s.
    for (const float timeScale : {1.0f, 0.25f}) {
        for (const AnimationCase& c : Cases()) {
            SCOPED_TRACE(std::string(c.label) + " at game time scale " + std::to_string(timeScale));
            // Set before PlayAnimation for each row. The fixture's TearDown puts the global back
            // to 1.
            ZavikGame::TimeScale = timeScale;
            // A new card for each row, so no bend, open flag or running animation carries over
            // from the row before.
            Card* card = MakeCard(CardValue("ks", CardRank::rank_K, CardSuit::suit_S));
            card->transform()->SetLocalPosition(kStart);
            card->SetIsOpened(c.open);
            CardAnimation* animation = card->CardAnimation.Get();
            // Emptied before the animation starts, so the index kept in "seen" can begin at zero
            // and sounds of earlier rows are not counted.
            audio->ClearJournal();
            // The clock runs on through all rows, so every moment below is a difference from this
            // one.
            const float t0 = engine::Time().time();
            // Empty means the callback has not fired, which a plain float could not tell from a
            // call at time 0.
            std::optional<float> started, completed, timed;
            CardAnimationParams params;
            params.Name = c.name;
            params.IsLocal = c.isLocal;
            params.IsMainPlayer = c.isMainPlayer;
            params.IndexZ = 3;
            params.DestinationPosition = kTarget;
            params.DestinationRotation = Vec3(0, 0, 30);
            params.DestinationScale = Vec3(0.7f, 0.7f, 0.7f);
            params.Duration = c.duration;
            params.Delay = c.delay;
            params.CallbackTime = c.callbackTime;
            // The callbacks capture locals of this loop pass by reference. That holds because the
            // stepping and the destruction of the card both happen before the pass ends.
            params.OnStart = [&](Card*) { started = engine::Time().time() - t0; };
            params.OnComplete = [&](Card*) { completed = engine::Time().time() - t0; };
            params.OnTime = [&](Card*) { timed = engine::Time().time() - t0; };
            animation->PlayAnimation(params);
            EXPECT_EQ(animation->CurrentCardAnimationName, c.name);

            std::vector<SoundAt> sounds;
            std::size_t seen = 0;
            // Three seconds outlast the longest row, about 1.45 s, and leave room for what follows
            // completion, such as the drop sound of hit at 0.42 s after its OnComplete at 0.38 s.
            StepFor(3.0f, dt, [&] {
                const auto& journal = audio->Journal();
                // Reads just the entries added since the last frame and stamps them with the
                // current time. Entries other than Start are skipped but still counted as seen.
                for (; seen < journal.size(); ++seen)
                    if (journal[seen].call == engine::NullAudioBackend::Call::Start)
                        sounds.push_back({journal[seen].clip, engine::Time().time() - t0});
            });

            // The scale goes on the expected moments alone; the duration and delay handed to the
            // animation are the same at both speeds.
            const float k = c.followsGameSpeed ? timeScale : 1.0f;
            auto expectMoment = [&](const std::optional<float>& actual, float expected, const char* what) {
                if (expected < 0) {
                    EXPECT_FALSE(actual.has_value()) << what;
                    return;
                }
                // ASSERT returns from the lambda, not from the test, so it guards the dereference
                // below while the remaining checks still run.
                ASSERT_TRUE(actual.has_value()) << what;
                EXPECT_NEAR(*actual, expected * k, slack) << what;
            };
            expectMoment(started, c.onStart, "OnStart");
            expectMoment(completed, c.onComplete, "OnComplete");
            expectMoment(timed, c.onTime, "OnTime");
            // The sizes must agree before the loop, which indexes the expected list with the
            // actual count. A failure here ends the whole test, not just this row.
            ASSERT_EQ(sounds.size(), c.sounds.size());
            for (std::size_t i = 0; i < sounds.size(); ++i) {
                EXPECT_EQ(sounds[i].clip, c.sounds[i].first);
                EXPECT_NEAR(sounds[i].time, c.sounds[i].second * k, slack) << sounds[i].clip;
            }
            if (c.endPosition) {
                const Vec3 p = c.endWorld ? card->transform()->position() : card->transform()->localPosition();
                EXPECT_NEAR(p.x, c.endPosition->x, 0.01f);
                EXPECT_NEAR(p.y, c.endPosition->y, 0.01f);
                EXPECT_NEAR(p.z, c.endPosition->z, 0.01f);
            }
            if (c.endRotationZ) EXPECT_NEAR(card->transform()->localRotation().z, *c.endRotationZ, 0.01f);
            EXPECT_EQ(animation->CurrentMeshState(), c.endMesh);
            // A closed card shown by light_up_trump must be closed again at the end, and the main
            // hand's open card must stay open.
            EXPECT_EQ(card->IsOpened(), c.open || c.endMesh == MeshState::DoubleSided);
            EXPECT_FALSE(card->IsAnimated());
            engine::Object::Destroy(card->gameObject());
            StepFrames(1);
        }
    }
}

TEST_F(CardAnimationTest, AGrabLandsWithinTenUnitsOfItsTargetAtItsOwnDepthAfterItsDelay) {
    Card* card = MakeCard();
    // The depth of -7 differs from the target's -2, so the z check below proves that the grab
    // keeps the card's own depth.
    card->transform()->SetPosition(Vec3(0, 0, -7));
    std::optional<float> completed;
    const float t0 = engine::Time().time();
    CardAnimationParams params;
    params.Name = CardAnimationName::grab_card;
    params.DestinationPosition = kTarget;
    params.DestinationScale = Vec3(0.5f, 0.5f, 0.5f);
    params.Delay = 0.2f;
    params.OnComplete = [&](Card*) { completed = engine::Time().time() - t0; };
    card->CardAnimation->PlayAnimation(params);
    StepFor(1.0f, 1.0f / 200, [] {});
    ASSERT_TRUE(completed.has_value());
    // The 0.2 s delay plus 0.48 s of flight, although no Duration is set here.
    EXPECT_NEAR(*completed, 0.68f, 0.006f);
    const Vec3 p = card->transform()->position();
    EXPECT_LE(std::fabs(p.x - kTarget.x), 10.0f);
    EXPECT_LE(std::fabs(p.y - kTarget.y), 10.0f);
    // The fixture gives the card a seeded random source, so the offset is the same in each run and
    // this cannot fail by chance.
    EXPECT_FALSE(p.x == kTarget.x && p.y == kTarget.y) << "the jitter is drawn";
    EXPECT_FLOAT_EQ(p.z, -7);
    EXPECT_FLOAT_EQ(card->transform()->localScale().x, 0.5f);
}

TEST_F(CardAnimationTest, AKilledTrumpShowOfAnotherSeatLeavesTheOpenFlagItStartedWith) {
    // Both starting values are needed: the closed card catches a flag left open by the show, the
    // open one catches a cancel that simply closes the card.
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "open" : "closed");
        Card* card = MakeCard(CardValue("6h", CardRank::rank_6, CardSuit::suit_H));
        card->SetIsOpened(open);
        CardAnimationParams params;
        params.Name = CardAnimationName::light_up_trump;
        card->CardAnimation->PlayAnimation(params);
        StepSeconds(0.4f);
        EXPECT_TRUE(card->IsOpened()) << "shown face up half-way";
        card->CardAnimation->KillAllAnimations();
        // Checked without stepping a frame, so the flag has to be restored inside
        // KillAllAnimations itself.
        EXPECT_EQ(card->IsOpened(), open);
        // A new animation cancels the show the same way.
        card->CardAnimation->PlayAnimation(params);
        StepSeconds(0.4f);
        params.Name = CardAnimationName::move;
        params.Duration = 0.1f;
        // Starting the move has to undo the show within this call, since the flag is read before
        // another frame runs.
        card->CardAnimation->PlayAnimation(params);
        EXPECT_EQ(card->IsOpened(), open);
    }
}

TEST_F(CardAnimationTest, DistributionStopsNothingAndTheRebuildLeavesAnUnbentOrOneSidedCardsBendAlone) {
    Card* card = MakeCard();
    CardAnimation* animation = card->CardAnimation.Get();
    CardAnimationParams move;
    move.Name = CardAnimationName::move;
    move.Duration = 1;
    move.DestinationPosition = kTarget;
    animation->PlayAnimation(move);
    // Two frames put the move well inside its 1 s, so IsAnimated can turn false below only if
    // distribution stops it.
    StepFrames(2);
    CardAnimationParams distribution;
    distribution.Name = CardAnimationName::distribution;
    animation->PlayAnimation(distribution);
    EXPECT_TRUE(card->IsAnimated()) << "the move goes on";

    auto* bend = card->GetComponentInChildren<engine::BendDeformer>(true);
    ASSERT_NE(bend, nullptr);
    struct BendCase {
        MeshState mesh;
        float angle;
        bool touched;
    };
    // The rebuild should flatten a bend only on a double-sided card whose angle is noticeable: 20
    // degrees counts, 0.01 does not.
    for (const BendCase& c : {BendCase{MeshState::OneSided, 20, false}, BendCase{MeshState::DoubleSided, 0.01f, false},
                              BendCase{MeshState::DoubleSided, 20, true}}) {
        // Starts each case with the deformer off, so finding it enabled after PlayAnimation shows
        // that the rebuild switched it on. The angle is set afterwards to have the last word.
        animation->DisableBend();
        bend->angle = c.angle;
        animation->SetCurrentMeshState(c.mesh);
        CardAnimationParams rebuild;
        rebuild.Name = CardAnimationName::rebuild_hand;
        rebuild.Duration = 0.3f;
        animation->PlayAnimation(rebuild);
        EXPECT_EQ(bend->enabled(), c.touched);
        StepSeconds(0.2f);
        if (c.touched) {
            // At 0.2 s of a 0.3 s rebuild the angle must lie strictly between its start and zero,
            // which shows a gradual flattening rather than a jump.
            EXPECT_GT(bend->angle, 0.0f);
            EXPECT_LT(bend->angle, 20.0f);
            EXPECT_EQ(bend->pivotRotation, CardAnimation::kBendPivotRotation);
        } else {
            EXPECT_FLOAT_EQ(bend->angle, c.angle);
        }
        // Brings the total to 0.45 s, past the 0.4 s at which the deformer is due to go off.
        StepSeconds(0.25f);
        EXPECT_FALSE(bend->enabled()) << "switched off 0.1 s after the rebuild";
        if (c.touched) EXPECT_FLOAT_EQ(bend->angle, 0);
    }
}

TEST_F(CardAnimationTest, TheEasesRunFromZeroToOneAndTheDefaultCurveIsTheSmoothStep) {
    Card* card = MakeCard();
    CardAnimation* a = card->CardAnimation.Get();
    using Ease = float (CardAnimation::*)(float, float, float, float);
    // Ordered by number, since the trace text names the function from its index plus one.
    const Ease eases[] = {&CardAnimation::CustomEase1, &CardAnimation::CustomEase2, &CardAnimation::CustomEase3,
                          &CardAnimation::CustomEase4, &CardAnimation::CustomEase5, &CardAnimation::CustomEase6,
                          &CardAnimation::CustomEase7};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE("CustomEase" + std::to_string(i + 1));
        // The first two arguments are elapsed time and duration; the last two are left at zero.
        EXPECT_NEAR((a->*eases[i])(0, 2, 0, 0), 0, 1e-5f);
        EXPECT_NEAR((a->*eases[i])(2, 2, 0, 0), 1, 1e-5f);
        EXPECT_NEAR((a->*eases[i])(5, 2, 0, 0), 1, 1e-5f) << "time past the end is clamped";
    }
    // CustomEase3 is symmetric about its middle; CustomEase6 leaps (its first control point is high).
    EXPECT_NEAR(a->CustomEase3(1, 2, 0, 0), 0.5f, 1e-3f);
    // A tenth of the way in, a linear ease would give 0.1, so 0.3 shows the early leap.
    EXPECT_GT(a->CustomEase6(0.1f, 1, 0, 0), 0.3f);
    // The smooth step is 3t² - 2t³; at t = 0.25 that is 0.1875 - 0.03125 = 0.15625.
    for (const float t : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f})
        EXPECT_NEAR(a->DefaultCurve(t), 3 * t * t - 2 * t * t * t, 1e-4f) << t;
}

}  // namespace
}  // namespace zavik::test

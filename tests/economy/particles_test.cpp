// The particle fly-in: a third of the amount, held to 30 .. 360, in each of three bursts 0.1 s
// apart from the source, pulled to the destination and ended there; its sounds; one spawner per
// scene.

#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "economy/CurrencyParticlesSpawner.h"
#include "economy/FlyCoin.h"
#include "engine/core/LogCapture.h"
#include "engine/render/WorldRenderers.h"
#include "engine/ui/Canvas.h"
#include "foundation/uikit/UiKit.h"

namespace zavik {
namespace {

// Launches currency particles between two rectangles on a canvas and steps time to check how many
// are emitted, when the sounds start and where the particles end. SetUp builds the canvas and
// spawner first, then the source and destination whose positions the flight uses. Timing checks
// sit slightly after each due moment, so frame length does not decide them. The last test covers
// the easing curves without a scene.
class ParticlesTest : public test::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        StepSeconds(0.3f);
        canvas = engine::GameObject::CreateUI("Canvas");
        canvas->AddComponent<engine::Canvas>();
        spawner = CurrencyParticlesSpawner::Create(canvas->transform());
        source = uikit::RectOf(engine::GameObject::CreateUI("Source", canvas->transform()));
        destination = uikit::RectOf(engine::GameObject::CreateUI("Destination", canvas->transform()));
        source->SetPosition({100, 100, 0});
        destination->SetPosition({400, 1200, 0});
    }

    // The source also serves as the root, so a test varies nothing but the currency.
    FlyCoinArgs Args(VirtualCurrency currency) {
        FlyCoinArgs args;
        args.RootRect = source;
        args.SourceRect = source;
        args.DestinationRect = destination;
        args.Currency = currency;
        return args;
    }

    engine::GameObject* canvas = nullptr;
    CurrencyParticlesSpawner* spawner = nullptr;
    engine::RectTransform* source = nullptr;
    engine::RectTransform* destination = nullptr;
};

TEST_F(ParticlesTest, BurstsOfAThirdOfTheHeldAmount) {
    struct Case {
        VirtualCurrency currency;
        int amount;
        int perBurst;
        const char* start;
        const char* end;
    };
    // The amount is held to the range first and then divided by three: 5 becomes 30 and gives 10,
    // 90 gives 30, and 1000 becomes 360 and gives 120. Gems use the chips sounds.
    const Case cases[] = {
        {VirtualCurrency::coins, 5, 10, "game_coins_bank_start", "game_coins_bank_end"},
        {VirtualCurrency::chips, 90, 30, "game_chips_bank_start", "game_chips_bank_end"},
        {VirtualCurrency::gems, 1000, 120, "game_chips_bank_start", "game_chips_bank_end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(CurrencyParticlesSpawner::PerBurstCount(c.amount), c.perBurst);
        audio->ClearJournal();
        spawner->Launch(Args(c.currency), 0.5f, c.amount, 1.0f);
        StepSeconds(0.5f);
        EXPECT_EQ(audio->StartsOf(c.start), 1) << "with the emission, after the global delay";
        // Still 0 in the later rounds too, so the count starts again with each launch.
        EXPECT_EQ(spawner->Emitted(), 0);
        StepSeconds(0.07f);
        EXPECT_EQ(spawner->Emitted(), c.perBurst);
        StepSeconds(0.2f);
        // Bursts are due at 0.5, 0.6 and 0.7 s. The check at 0.57 s sees one of them, and this one
        // at 0.77 s sees all three.
        EXPECT_EQ(spawner->Emitted(), 3 * c.perBurst);
        EXPECT_EQ(audio->StartsOf(c.end), 0);
        StepSeconds(0.5f);  // 0.5 + 0.7 x 1.0
        // The end sound is due at 1.2 s, between the checks at 0.77 s and 1.27 s.
        EXPECT_EQ(audio->StartsOf(c.end), 1);
        // Lets the flight run out before the next case launches on the same spawner.
        StepSeconds(3);
    }
}

TEST_F(ParticlesTest, ParticlesEndAtTheDestination) {
    spawner->Launch(Args(VirtualCurrency::coins), 0, 30, 0.5f);
    StepSeconds(0.3f);
    engine::ParticleBurst* burst = spawner->CoinParticle.Get();
    // An amount of 30 gives three bursts of 10, all emitted by 0.3 s and none yet finished.
    ASSERT_EQ(burst->aliveCount(), 30);
    EXPECT_TRUE(burst->hasTarget);
    EXPECT_FLOAT_EQ(burst->target.x, 400);
    EXPECT_FLOAT_EQ(burst->target.y, 1200);
    StepSeconds(1.4f);
    EXPECT_EQ(burst->aliveCount(), 0);
    EXPECT_EQ(spawner->ChipParticle->aliveCount(), 0) << "only the launched currency's emitter";
}

TEST_F(ParticlesTest, ALaterSpawnerDestroysItself) {
    engine::test::LogCapture log;
    CurrencyParticlesSpawner* second = CurrencyParticlesSpawner::Create(canvas->transform());
    // The reference turns false once its object is destroyed, which has happened by the end of the
    // next frame. The first spawner stays the instance.
    engine::Ref<engine::GameObject> object(second->gameObject());
    StepFrames(1);
    EXPECT_FALSE(object);
    EXPECT_EQ(CurrencyParticlesSpawner::Instance(), spawner);
    EXPECT_TRUE(log.Contains("One CurrencySpawner Destroyed"));
}

// Each curve takes elapsed time and duration first; the last two arguments are passed as 0 here.
TEST(FlyCoinEasesTest, FourCurvesFromStartToEnd) {
    struct Case {
        float (*ease)(float, float, float, float);
        bool easesIn;  // slower than linear at the middle
    };
    const Case cases[] = {{&FlyCoin::CustomEase1, false},
                          {&FlyCoin::CustomEase2, true},
                          {&FlyCoin::CustomEase3, true},
                          {&FlyCoin::CustomEase4, false}};
    for (const Case& c : cases) {
        EXPECT_NEAR(c.ease(0, 2, 0, 0), 0, 1e-4);
        EXPECT_NEAR(c.ease(2, 2, 0, 0), 1, 1e-4);
        // At half time a linear curve would give 0.5, so a smaller value means a slow start.
        EXPECT_EQ(c.ease(0.5f, 1, 0, 0) < 0.5f, c.easesIn);
        EXPECT_FLOAT_EQ(c.ease(1, 2, 0, 0), c.ease(0.5f, 1, 0, 0)) << "time over duration";
    }
}

}  // namespace
}  // namespace zavik

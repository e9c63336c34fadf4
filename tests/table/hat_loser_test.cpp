// The loser's hat: put on a seat at once, or dropped there after a delay with its squash and
// stretch at the table's speed, the delay itself unscaled; the sound drawn from the seeded source;
// a reset or a disabled object takes it off from any state.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/time/Random.h"
#include "engine/ui/Image.h"
#include "foundation/PlatformFixture.h"
#include "table/ZavikGame.h"
#include "table/ZavikHat.h"

namespace zavik::test {
namespace {

using engine::Vec2;
using engine::Vec3;

// Drives one ZavikHat, built by hand from plain UI objects, through its public calls and a stepped
// clock. The outcome is read from the content's activity, position, scale and alpha, and from the
// journal of started sounds. The hat follows ZavikGame::TimeScale, which is static, so it is set
// back to 1 both before and after a test. The hat also draws from the fixture's own generator,
// which lets a test reseed it and know the draw in advance.
class LoserHatTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        ZavikGame::TimeScale = 1;
        ASSERT_NE(Managers::Audio(), nullptr);
        StepSeconds(0.3f);
        socket = engine::GameObject::CreateUI("Socket", nullptr);
        // The socket and the hat start far apart, so the parent and position checks cannot pass by
        // chance.
        socket->transform()->SetPosition(Vec3(120, -340, 0));
        engine::GameObject* main = engine::GameObject::CreateUI("ZavikHat", nullptr);
        main->transform()->SetPosition(Vec3(-200, 500, 0));
        engine::GameObject* content = engine::GameObject::CreateUI("Content", main->transform());
        hat = main->AddComponent<ZavikHat>();
        hat->MainRect = static_cast<engine::RectTransform*>(main->transform());
        hat->ContentRect = static_cast<engine::RectTransform*>(content->transform());
        hat->ContentImage = content->AddComponent<engine::Image>();
        hat->RandomSource = &random;
        // Inactive content is what the tests read as "no hat", so each test starts from there.
        content->SetActive(false);
    }
    void TearDown() override {
        ZavikGame::TimeScale = 1;
        PlatformFixture::TearDown();
    }

    // The content is the part that moves, scales and fades; MainRect only carries it to the
    // socket.
    engine::RectTransform* Content() const { return hat->ContentRect.Get(); }
    float Alpha() const { return hat->ContentImage->color().a; }
    Vec3 Scale() const { return Content()->localScale(); }

    engine::Random random{7};
    engine::GameObject* socket = nullptr;
    ZavikHat* hat = nullptr;
};

void ExpectScale(Vec3 actual, float x, float y, const char* when) {
    EXPECT_NEAR(actual.x, x, 0.01f) << when;
    EXPECT_NEAR(actual.y, y, 0.01f) << when;
}

TEST_F(LoserHatTest, InstallPutsTheHatOnTheSocketAtOnceFullyShown) {
    // A drop is left waiting on purpose: its one second would run out within the 1.5 s stepped
    // below if Install did not cancel it.
    hat->PlayInstall(nullptr, 1.0f);
    hat->Install(socket->transform());
    EXPECT_EQ(hat->MainRect->Parent(), socket->transform());
    EXPECT_EQ(hat->MainRect->localPosition(), Vec3(0, 0, 0));
    EXPECT_TRUE(Content()->gameObject()->activeSelf());
    EXPECT_EQ(Content()->anchoredPosition(), Vec2(0, ZavikHat::kRestY));
    ExpectScale(Scale(), 1, 1, "installed");
    EXPECT_EQ(Alpha(), 1.0f);
    StepSeconds(1.5f);
    EXPECT_EQ(Content()->anchoredPosition(), Vec2(0, ZavikHat::kRestY)) << "a pending drop was cancelled";
    // Neither clip has started, so the immediate way is silent and the cancelled drop left no
    // sound behind.
    EXPECT_EQ(audio->StartsOf("game_end_looser_hat_2") + audio->StartsOf("game_end_looser_hat_haha"), 0);
}

// The drop's keys at normal speed and four times faster (time scale 0.25): the delay is never
// scaled, the squash is.
TEST_F(LoserHatTest, TheDropWaitsItsDelayThenFallsAndSquashesAtTheTablesSpeed) {
    for (float timeScale : {1.0f, 0.25f}) {
        SCOPED_TRACE(timeScale);
        ZavikGame::TimeScale = timeScale;
        // Clears the hat that the previous pass left on the seat; without it the content would
        // already be active while the second delay runs.
        hat->SetDefaultState();
        const Vec3 before = socket->transform()->position();
        hat->PlayInstall(socket->transform(), 4.0f);
        EXPECT_EQ(hat->MainRect->Parent(), socket->transform());
        EXPECT_EQ(hat->MainRect->position(), before);
        // At time scale 0.25 a scaled delay of 4 s would be over after 1 s, so content still
        // inactive at 3.95 s shows that the wait ignores the scale.
        StepSeconds(3.95f);
        EXPECT_FALSE(Content()->gameObject()->activeSelf()) << "still waiting";
        StepSeconds(0.05f);
        EXPECT_TRUE(hat->IsDropping()) << "the delay is not scaled";
        // The drop itself, from its first frame.
        hat->PlayAnimation();
        EXPECT_EQ(Content()->anchoredPosition().y, ZavikHat::kDropStartY);
        EXPECT_EQ(Alpha(), 0.0f);
        // Read with no step after PlayAnimation, so the key times count from the very start of the
        // drop.
        const double start = engine::Time().timeAsDouble();
        // Keys in seconds of normal speed: scale, and whether the hat is still falling / faded in.
        struct Key {
            float at;
            float x, y;
        };
        // The hat stays stretched through the landing, is flattened to 1.2 by 0.8 at 0.4 s, then
        // swings back in smaller steps to its own size at 0.7 s.
        const Key keys[] = {{0.1333f, 0.8f, 1.2f},   {0.3f, 0.8f, 1.2f},      {0.4f, 1.2f, 0.8f},
                            {0.5333f, 0.92f, 1.06f}, {0.6333f, 1.02f, 0.98f}, {0.7f, 1, 1}};
        for (const Key& k : keys) {
            // At scale 0.25 the key at 0.4 s is due 0.1 s after the start, which is 60 steps of
            // 1/600 s. The microsecond of slack keeps rounding in the summed time from adding one
            // more step.
            const double until = start + k.at * timeScale;
            while (engine::Time().timeAsDouble() < until - 1e-6) engine::Engine::Instance().Step(1.0f / 600);
            ExpectScale(Scale(), k.x, k.y, "at a key");
            if (k.at >= 0.3f) EXPECT_NEAR(Content()->anchoredPosition().y, ZavikHat::kRestY, 0.5f);
            // The fade runs from 0.2 to 0.3333 s, so at the 0.3 s key alpha is only about 0.75 and
            // is not checked.
            if (k.at >= 0.3333f) {
                EXPECT_NEAR(Alpha(), 1.0f, 0.01f);
            }
        }
        StepSeconds(0.2f);
        EXPECT_FALSE(hat->IsDropping());
    }
}

TEST_F(LoserHatTest, TheFadeHoldsForAFifthOfASecondThenRisesLinearly) {
    // The drop is started by hand at once, and the test ends well before the one second of delay
    // would run out.
    hat->PlayInstall(socket->transform(), 1);
    hat->PlayAnimation();
    const double start = engine::Time().timeAsDouble();
    // Times are measured from the start of the drop and can only go forward; a time already passed
    // makes no step.
    auto stepTo = [&](double at) {
        while (engine::Time().timeAsDouble() < start + at - 1e-6) engine::Engine::Instance().Step(1.0f / 600);
    };
    stepTo(0.19);
    EXPECT_EQ(Alpha(), 0.0f);
    // Halfway through the fade, at about 0.2667 s. One step changes alpha by about 0.0125, so the
    // tolerance of 0.03 allows for two.
    stepTo(0.2 + 0.1333 / 2);
    EXPECT_NEAR(Alpha(), 0.5f, 0.03f);
    EXPECT_LT(Content()->anchoredPosition().y, 50.0f) << "the fall is eased: most of it is done by 0.27 s";
}

TEST_F(LoserHatTest, OneDrawInFiveLaughsAfterAPauseTheOthersPlayTheHatSound) {
    int laughs = 0;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        random.InitState(seed);
        // A second generator with the same seed foretells the hat's draw without using it up. This
        // holds as long as the hat's first draw is this same Range call.
        engine::Random probe(seed);
        const bool laugh = probe.Range(0, 100) < 20;
        audio->ClearJournal();
        hat->PlaySound();
        EXPECT_EQ(audio->StartsOf("game_end_looser_hat_2"), laugh ? 0 : 1);
        EXPECT_EQ(audio->StartsOf("game_end_looser_hat_haha"), 0) << "the laugh waits";
        // Long enough for the laugh to start, so it is counted under its own seed and does not
        // spill into the next one.
        StepSeconds(0.45f);
        EXPECT_EQ(audio->StartsOf("game_end_looser_hat_haha"), laugh ? 1 : 0);
        laughs += laugh ? 1 : 0;
    }
    // Sixty draws at one in five give about 12 laughs. The seeds are fixed, so the count is the
    // same on each run, and the wide bounds only rule out a draw that is stuck on one side.
    EXPECT_GT(laughs, 3);
    EXPECT_LT(laughs, 25);
}

TEST_F(LoserHatTest, AResetOrADisabledObjectTakesTheHatOffFromAnyState) {
    // Pending, dropping, and on the seat.
    for (float wait : {0.5f, 1.2f, 3.0f}) {
        SCOPED_TRACE(wait);
        hat->gameObject()->SetActive(true);
        // The delay is 1 s and the drop lasts 0.7 s: a wait of 0.5 s ends before the drop, 1.2 s
        // ends 0.2 s into it, and 3 s ends after it.
        hat->PlayInstall(socket->transform(), 1.0f);
        StepSeconds(wait);
        hat->SetDefaultState();
        EXPECT_FALSE(Content()->gameObject()->activeSelf());
        EXPECT_FALSE(hat->IsDropping());
        // At most half a second of the delay was left, so a drop that survived the reset would
        // show by now.
        StepSeconds(2.0f);
        EXPECT_FALSE(Content()->gameObject()->activeSelf()) << "no drop comes later";

        hat->PlayInstall(socket->transform(), 1.0f);
        StepSeconds(wait);
        hat->gameObject()->SetActive(false);
        EXPECT_FALSE(Content()->gameObject()->activeSelf());
        // The object is made active again before the clock runs on, so a drop that was merely
        // paused would resume and be seen.
        hat->gameObject()->SetActive(true);
        StepSeconds(2.0f);
        EXPECT_FALSE(Content()->gameObject()->activeSelf());
    }
}

}  // namespace
}  // namespace zavik::test

// The animator stand-in on the virtual clock, particle bursts, and the dim overlay.

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Animator.h"
#include "engine/render/WorldRenderers.h"
#include "engine/ui/TranslucentImage.h"
#include "ui_TestScene.h"

using namespace engine;

namespace {

// Timed components are moved on by calling Step with chosen amounts, so the outcome does not
// depend on real time. The tests collect what the components report through callbacks, or ask for
// their state between steps. The fixture's scene also serves the overlay test, which sends a tap
// through the event system.
class AnimatorTest : public uitest::UiScene {};

TEST_F(AnimatorTest, PlaysNamedStatesHoldsTheEndAndLoops) {
    GameObject* o = GameObject::Create("balloon");
    auto* a = o->AddComponent<Animator>();
    std::vector<float> poses;
    a->AddState("show", 0.5f, false, [&](float t) { poses.push_back(t); });
    // The added 10 tells idle poses from show poses.
    a->AddState("idle", 1.0f, true, [&](float t) { poses.push_back(10 + t); });
    std::vector<std::string> ended;
    auto c = a->onStateEnd.Subscribe([&](const std::string& s) { ended.push_back(s); });

    EXPECT_FALSE(a->Play("missing"));
    ASSERT_TRUE(a->Play("show"));
    // The third step reaches 0.6 / 0.5 = 1.2, held at 1. The fourth reports no pose, so the count
    // stays at four.
    for (int i = 0; i < 4; ++i) Engine::Instance().Step(0.2f);
    // Poses at 0 (Play), 0.4, 0.8, then held at 1; one end.
    ASSERT_GE(poses.size(), 4u);
    EXPECT_FLOAT_EQ(poses[0], 0);
    EXPECT_NEAR(poses[1], 0.4f, 1e-4);
    EXPECT_NEAR(poses[2], 0.8f, 1e-4);
    EXPECT_FLOAT_EQ(poses[3], 1);
    EXPECT_EQ(poses.size(), 4u);
    EXPECT_EQ(ended, std::vector<std::string>{"show"});
    EXPECT_FALSE(a->IsPlaying());

    poses.clear();
    // Starts halfway: 0.5 + 0.75 / 1.0 = 1.25, which wraps to 0.25.
    a->Play("idle", 0.5f);
    Engine::Instance().Step(0.75f);  // wraps past the end
    EXPECT_NEAR(poses.back(), 10.25f, 1e-4);
    EXPECT_TRUE(a->IsPlaying());
    // Wrapping around is not an end, so a looping state adds nothing here.
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(AnimatorTest, ParticleBurstFadesOutWithinItsLifetime) {
    GameObject* o = GameObject::Create("burst");
    auto* b = o->AddComponent<ParticleBurst>();
    b->lifetime = 0.5f;
    b->Emit(30);
    EXPECT_EQ(b->aliveCount(), 30);
    Engine::Instance().Step(0.25f);
    EXPECT_EQ(b->aliveCount(), 30);
    // The age is now 0.55, past the lifetime of 0.5.
    Engine::Instance().Step(0.3f);
    EXPECT_EQ(b->aliveCount(), 0);
}

TEST_F(AnimatorTest, DimOverlayIsADarkImageOverEverything) {
    auto* dim = Make("dim", 0, 0, 750, 1334)->AddComponent<TranslucentImage>();
    EXPECT_LT(dim->color().r, 0.01f);
    EXPECT_GT(dim->alpha(), 0.3f);
    EXPECT_TRUE(dim->raycastTarget);  // it also stops taps on what it covers
    EXPECT_EQ(EventSystem::Current().RaycastUI(Screen(0, 0)), dim);
}

}  // namespace

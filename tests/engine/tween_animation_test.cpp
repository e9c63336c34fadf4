// The animation component: clips by name played once on the engine clock, held at their end.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/tween/Animation.h"
#include "engine/tween/AnimationClip.h"
#include "tween_fixture.h"

namespace tweentest {
namespace {

using engine::AnimationClip;

// Builds a clip whose local y goes from 0 to height in length seconds. The keys give only time and
// value, which leaves their tangents flat, so the motion eases in and out instead of running
// linearly.
std::shared_ptr<AnimationClip> Rise(const char* name, float length, float height) {
    auto clip = std::make_shared<AnimationClip>(name);
    clip->SetCurve(AnimationClip::Property::LocalPositionY, engine::AnimationCurve{{0, 0}, {length, height}});
    return clip;
}

class AnimationTest : public TweenTest {};

TEST_F(AnimationTest, PlaysAClipInGameTimeAndHoldsItsEndPose) {
    engine::GameObject* object = engine::GameObject::Create("Card");
    // No axis starts at 0, so a y of 0 right after Play must come from the clip, and x and z show
    // whether it touches unbound axes.
    object->transform()->SetLocalPosition({7, 3, 1});
    auto* animation = object->AddComponent<engine::Animation>();
    animation->AddClip(Rise("rise", 1, 40), "rise");

    ASSERT_TRUE(animation->Play("rise"));
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_FLOAT_EQ(object->transform()->localPosition().y, 0) << "posed at the clip's start at once";
    engine::Time().SetTimeScale(0.5f);
    Step(0.5f);  // 0.25 s of game time: flat tangents make it 3s^2 - 2s^3
    // With s = 0.25 the curve gives 0.1875 - 0.03125 = 0.15625, so y is 6.25.
    EXPECT_NEAR(object->transform()->localPosition().y, 40 * (3 * 0.0625f - 2 * 0.015625f), 1e-4);
    // Half speed turns 2 s into 1 s of game time, which takes the clip to 1.25 s, past its length
    // of 1.
    Step(2.0f);
    EXPECT_FALSE(animation->isPlaying());
    const engine::Vec3 end = object->transform()->localPosition();
    EXPECT_FLOAT_EQ(end.y, 40);
    EXPECT_FLOAT_EQ(end.x, 7) << "only the local y is bound";
    EXPECT_FLOAT_EQ(end.z, 1);
}

TEST_F(AnimationTest, HoldsClipsByNameAndRefusesAnUnknownOne) {
    engine::GameObject* object = engine::GameObject::Create("Card");
    auto* animation = object->AddComponent<engine::Animation>();
    animation->AddClip(Rise("low", 1, 10), "jump");
    // Adding under a name already in use replaces the clip, so the count stays 1 and the later one
    // is found.
    animation->AddClip(Rise("high", 1, 90), "jump");
    EXPECT_EQ(animation->GetClipCount(), 1);
    EXPECT_EQ(animation->GetClip("jump")->name, "high");

    engine::test::LogCapture log;
    EXPECT_FALSE(animation->Play("fall"));
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no clip named \"fall\""));

    animation->Play("jump");
    Step(0.5f);
    animation->Stop();
    // Read after Stop, so the check holds whatever pose Stop itself leaves.
    const float stopped = object->transform()->localPosition().y;
    Step(1.0f);
    EXPECT_FLOAT_EQ(object->transform()->localPosition().y, stopped) << "a stopped clip poses nothing";
}

}  // namespace
}  // namespace tweentest

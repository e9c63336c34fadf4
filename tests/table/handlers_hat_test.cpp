// The turn marker the handlers move: the first move after hiding jumps, later ones glide in 0.5 s
// snapped to whole units at the table's speed, and hiding parks it at its default place.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"
#include "table/Hat.h"
#include "table/ZavikGame.h"

namespace zavik::test {
namespace {

using engine::Vec3;

// Drives one marker between two seats and a home place, reading its position after timed steps.
// The steps build on each other: each move starts where the last one ended, and whether it jumps
// depends on the hidden mark left before it.
class HatTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The time scale is static and outlives a test, so it is set here and restored in the
        // teardown.
        ZavikGame::TimeScale = 1;
        home = engine::GameObject::Create("Default");
        home->transform()->SetPosition(Vec3(0, 0, 0));
        seatA = engine::GameObject::Create("SeatA");
        // The fraction tells the two kinds of move apart: a jump lands on exactly 100.4, while a
        // glide is snapped to whole units and ends near 100.
        seatA->transform()->SetPosition(Vec3(100.4f, 200, 0));
        seatB = engine::GameObject::Create("SeatB");
        seatB->transform()->SetPosition(Vec3(-300, 40, 0));
        engine::GameObject* object = engine::GameObject::Create("Hat");
        // Hiding switches off this child and not the marker itself, which stays active and can
        // still be moved.
        picture = engine::GameObject::Create("Picture", object->transform());
        hat = object->AddComponent<Hat>();
        hat->DefaultPos = home->transform();
        hat->Content = picture;
    }
    void TearDown() override {
        ZavikGame::TimeScale = 1;
        EngineFixture::TearDown();
    }
    Vec3 Where() const { return hat->transform()->position(); }

    engine::GameObject* home = nullptr;
    engine::GameObject* seatA = nullptr;
    engine::GameObject* seatB = nullptr;
    engine::GameObject* picture = nullptr;
    Hat* hat = nullptr;
};

TEST_F(HatTest, TheFirstMoveAfterHidingJumpsAndLaterOnesGlideAtTheTablesSpeed) {
    hat->Hide();
    EXPECT_FALSE(picture->activeSelf());
    hat->PlayMove(seatA->transform());
    EXPECT_TRUE(picture->activeSelf());
    EXPECT_EQ(Where(), seatA->transform()->position()) << "at once";

    hat->PlayMove(seatB->transform());
    // Half of the 0.5 second glide, so the marker must be strictly between the seats. The next
    // step brings the total to 0.52, just past the end.
    StepSeconds(0.25f);
    EXPECT_GT(Where().x, -300.0f);
    EXPECT_LT(Where().x, 100.0f);
    EXPECT_EQ(Where().x, static_cast<float>(static_cast<int>(Where().x))) << "whole units";
    StepSeconds(0.27f);
    EXPECT_EQ(Where(), Vec3(-300, 40, 0));

    // A table four times as fast glides four times as fast.
    ZavikGame::TimeScale = 0.25f;
    hat->PlayMove(seatA->transform());
    // At scale 0.25 the glide takes 0.125 seconds, so 0.14 is enough to finish it.
    StepSeconds(0.14f);
    EXPECT_NEAR(Where().x, 100, 0.5f);
    EXPECT_NEAR(Where().y, 200, 0.5f);

    hat->Hide();
    EXPECT_FALSE(picture->activeSelf());
    EXPECT_EQ(Where(), Vec3(0, 0, 0));
    EXPECT_TRUE(hat->IsHidden());
    hat->LocaleDefault();
    EXPECT_TRUE(picture->activeSelf());
    EXPECT_TRUE(hat->IsHidden()) << "placing it at rest keeps the hidden mark";
    // No time passes before the check, so only a jump can put the marker on the seat.
    hat->PlayMove(seatB->transform());
    EXPECT_EQ(Where(), Vec3(-300, 40, 0)) << "still the first move after hiding";
}

}  // namespace
}  // namespace zavik::test

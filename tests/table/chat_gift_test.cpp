// The gift flight: its three paths by where the receiver sits, its life of 3.733 s, the wobble
// of its own picture, and a picture that is fetched because the atlas lacks it, including one
// that arrives after its message is gone.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "chat_seat_fixture.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"
#include "engine/net/FakeHttpTransport.h"
#include "foundation/TestPng.h"
#include "foundation/pictures/ImagesLoader.h"
#include "foundation/pictures/SpriteNormalizer.h"
#include "table/SkewedImage.h"

namespace zavik::test {
namespace {

using engine::Vec3;

class ChatGiftTest : public ChatSeatFixture {
protected:
    void SetUp() override {
        ChatSeatFixture::SetUp();
        root = static_cast<engine::RectTransform*>(canvas->transform());
        from = Point("From", -300, -325);
        to = Point("To", 200, 540);
        pictures = std::make_shared<engine::FakeHttpTransport>();
        ImagesLoader::Instance()->SetTransport(pictures);
    }
    void TearDown() override {
        if (ImagesLoader* loader = ImagesLoader::Instance()) loader->SetTransport(nullptr);
        ChatSeatFixture::TearDown();
    }

    engine::RectTransform* Point(const char* name, float x, float y) {
        engine::GameObject* object = engine::GameObject::CreateUI(name, canvas->transform());
        auto* rect = static_cast<engine::RectTransform*>(object->transform());
        rect->SetAnchoredPosition(engine::Vec2(x, y));
        rect->SetSizeDelta(engine::Vec2(100, 100));
        return rect;
    }

    std::vector<engine::GameObject*> Messages() const {
        std::vector<engine::GameObject*> found;
        for (int i = 0; i < root->ChildCount(); ++i) {
            engine::GameObject* child = root->GetChild(i)->gameObject();
            if (child->Name() == "GiftMessage" && !child->IsDestroyPending()) found.push_back(child);
        }
        return found;
    }

    static SpriteNormalizer* Box(engine::GameObject* message) {
        return message->GetComponentInChildren<SpriteNormalizer>(true);
    }

    engine::RectTransform* root = nullptr;
    engine::RectTransform* from = nullptr;
    engine::RectTransform* to = nullptr;
    std::shared_ptr<engine::FakeHttpTransport> pictures;
};

TEST_F(ChatGiftTest, ThePathSwingsByWhereTheReceiverSits) {
    struct Case {
        const char* name;
        Vec3 s, d;
        std::vector<Vec3> waypoints;
        float first, second;
    };
    const Case cases[] = {
        // Straight above: 135 and 270 to the right, then in from the receiver's right.
        {"above (A)", {0, -300, 0}, {40, 500, 0}, {{135, -92, 0}, {270, 420, 0}, {106, 500, 0}}, 0.2f, 0.2333f},
        // Level: up 50 and along, ending 66 right of the receiver.
        {"level (B)",
         {-300, 0, 0},
         {300, 30, 0},
         {{-300 + 0.26f * 534, 50, 0}, {-300 + 0.9f * 534, 50, 0}, {366, 30, 0}},
         0.2f,
         0.2333f},
        // From the left to a receiver down and to the right: enters from the receiver's left.
        {"down right (C)",
         {-300, 300, 0},
         {200, -300, 0},
         {{-300 + 0.3f * 434, 300 - 0.9f * 600, 0}, {-300 + 0.6f * 434, 300 - 0.96f * 600, 0}, {134, -300, 0}},
         0.3666f,
         0.0667f},
        // From the right: o = Dx + 66.
        {"down left (C)",
         {300, 300, 0},
         {-200, -300, 0},
         {{300 + 0.3f * -434, 300 - 0.9f * 600, 0}, {300 + 0.6f * -434, 300 - 0.96f * 600, 0}, {-134, -300, 0}},
         0.3666f,
         0.0667f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GiftMessageAnimator::Path path = GiftMessageAnimator::PlanPath(c.s, c.d);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(path.Waypoints[i].x, c.waypoints[i].x, 0.01f) << i;
            EXPECT_NEAR(path.Waypoints[i].y, c.waypoints[i].y, 0.01f) << i;
        }
        EXPECT_FLOAT_EQ(path.FirstDuration, c.first);
        EXPECT_FLOAT_EQ(path.SecondDuration, c.second);
    }
}

TEST_F(ChatGiftTest, AMessageFliesToTheReceiverWobblesItsOwnPictureAndIsGoneAfter3733Ms) {
    gifts->LaunchMessage("gift_rose", "https://img.test/rose.png", from, to);
    gifts->LaunchMessage("gift_cake", "", to, from);
    EXPECT_EQ(pictures->Requests().size(), 0u) << "both pictures are in the atlas";
    const std::vector<engine::GameObject*> messages = Messages();
    ASSERT_EQ(messages.size(), 2u);
    auto* rose = dynamic_cast<SkewedImage*>(Box(messages[0])->Image.Get());
    auto* cake = dynamic_cast<SkewedImage*>(Box(messages[1])->Image.Get());
    ASSERT_TRUE(rose && cake);
    EXPECT_EQ(rose->sprite()->name, "gift_rose");

    StepSeconds(1.35f);
    // Each flight leans its own picture, the one from the left to the right first.
    EXPECT_GT(rose->SkewX(), 0.5f);
    EXPECT_LT(cake->SkewX(), -0.5f);
    StepSeconds(0.9f);  // 2.25 s: resting beside the receiver
    const Vec3 resting = messages[0]->transform()->localPosition();
    EXPECT_NEAR(resting.x, to->anchoredPosition().x - GiftMessageAnimator::kNear, 0.5f);
    EXPECT_NEAR(resting.y, to->anchoredPosition().y, 0.5f);
    StepSeconds(1.4f);  // 3.65 s
    EXPECT_EQ(Messages().size(), 2u);
    EXPECT_NEAR(messages[0]->transform()->localPosition().x, to->anchoredPosition().x, 0.5f);
    StepSeconds(0.1f);  // 3.75 s
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ChatGiftTest, APictureTheAtlasLacksIsFetchedAndOneThatComesTooLateIsDropped) {
    // In time: the fetched picture goes on the raw image, which is the one that wobbles.
    gifts->LaunchMessage("gift_new", "https://img.test/new.png", from, to);
    ASSERT_EQ(Messages().size(), 1u);
    engine::GameObject* message = Messages()[0];
    StepFrames(1);
    ASSERT_EQ(pictures->PendingCount(), 1u);
    EXPECT_EQ(pictures->Last().url, "https://img.test/new.png");
    ASSERT_TRUE(pictures->Respond(200, SolidPng(40, 40)));
    StepFrames(2);
    auto* raw = dynamic_cast<SkewedRawImage*>(Box(message)->RawImage.Get());
    ASSERT_NE(raw, nullptr);
    ASSERT_NE(raw->texture(), nullptr);
    EXPECT_EQ(raw->texture()->width(), 40);
    StepSeconds(1.35f);
    EXPECT_GT(raw->SkewX(), 0.5f);
    StepSeconds(2.5f);
    EXPECT_TRUE(Messages().empty());

    // Too late: the message has destroyed itself; the picture is dropped and the fetcher goes on.
    gifts->LaunchMessage("gift_late", "https://img.test/late.png", from, to);
    StepFrames(1);
    ASSERT_EQ(pictures->PendingCount(), 1u);
    StepSeconds(3.8f);
    EXPECT_TRUE(Messages().empty());
    ASSERT_TRUE(pictures->Respond(200, SolidPng(40, 40)));
    StepFrames(2);
    EXPECT_TRUE(Messages().empty());
    gifts->LaunchMessage("gift_next", "https://img.test/next.png", from, to);
    StepFrames(1);
    EXPECT_EQ(pictures->PendingCount(), 1u) << "the queue goes on";
}

TEST_F(ChatGiftTest, TheMiddleAnimatorFliesFromItsOwnPlace) {
    GiftMessageAnimator* middle = BuildMiddleGiftAnimator(root, engine::Vec2(0, 60), root);
    ASSERT_NE(middle, nullptr);
    StepFrames(1);
    middle->LaunchMessage("gift_crown", "", nullptr, to);
    ASSERT_EQ(Messages().size(), 1u);
    const Vec3 start = Messages()[0]->transform()->localPosition();
    EXPECT_NEAR(start.x, 0, 0.5f);
    EXPECT_NEAR(start.y, 60, 0.5f);
}

}  // namespace
}  // namespace zavik::test

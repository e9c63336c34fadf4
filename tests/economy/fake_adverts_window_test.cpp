// The developer window's adverts: a video plays as a placeholder for 3 s before the reward and
// the close arrive, and a loaded banner shows as a strip while the advert manager shows it.

#include <gtest/gtest.h>

#include <vector>

#include "EconomyFixture.h"
#include "economy/AdsMediationManager.h"
#include "economy/EconomyScreens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/device/AdvertService.h"
#include "engine/ui/Text.h"

namespace zavik {
namespace {

// Plays a rewarded advert and shows a banner through the advert manager, using the fake advert
// service, and checks which placeholder objects are active at each step.
class FakeAdvertsWindowTest : public test::EconomyFixture {
protected:
    // Installed before the services start, so the advert manager finds the fake in place.
    void BeforeServices() override { EconomyScreens::InstallFakeAdverts(); }
    // The current advert service is static and would otherwise carry over into the next test.
    void TearDown() override {
        EconomyFixture::TearDown();
        engine::AdvertService::SetCurrent(nullptr);
    }

    // Searches inactive objects too, since the placeholders start hidden. It climbs from each text
    // to its parents, so an object with no text on or below it is not found.
    static engine::GameObject* Named(const std::string& name) {
        for (engine::Text* text : engine::SceneManager::FindObjectsOfType<engine::Text>(true))
            for (engine::Transform* t = text->transform(); t; t = t->Parent())
                if (t->gameObject()->Name() == name) return t->gameObject();
        return nullptr;
    }
};

TEST_F(FakeAdvertsWindowTest, APlaceholderPlaysForThreeSeconds) {
    StepSeconds(7);
    ASSERT_TRUE(Managers::Ads()->IsReadyRewarded());
    engine::GameObject* screen = Named("FakeAdvert");
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->activeSelf());
    std::vector<bool> answers;
    Managers::Ads()->ShowRewardedAd([&](bool ok) { answers.push_back(ok); });
    StepFrames(1);
    EXPECT_TRUE(screen->activeSelf());
    // Stops just short of 3 s; the next 0.2 s crosses it.
    StepSeconds(2.9f);
    EXPECT_TRUE(answers.empty()) << "nothing before the countdown ends";
    StepSeconds(0.2f);
    EXPECT_FALSE(screen->activeSelf());
    // One showing answers twice: true for the reward, then false for the close.
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));

    engine::GameObject* strip = Named("BannerStrip");
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->activeSelf());
    ASSERT_TRUE(Managers::Ads()->IsBannerAvailable());
    Managers::Ads()->ShowBanner();
    StepFrames(1);
    EXPECT_TRUE(strip->activeSelf());
    Managers::Ads()->HideBanner();
    StepFrames(1);
    EXPECT_FALSE(strip->activeSelf());
}

}  // namespace
}  // namespace zavik

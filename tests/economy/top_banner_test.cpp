// The top banner's decisions on the fake advert service: the server's rules, the provider's
// banner, the screen's room, and what is on screen (game content, blackout objects, popups).

#include <gtest/gtest.h>

#include "EconomySceneFixture.h"
#include "economy/ActiveNotificator.h"
#include "economy/TopBannerController.h"
#include "engine/device/Screen.h"
#include "foundation/screen/CameraScaler.h"

namespace zavik {
namespace {

// Checks when the top banner is shown, hidden or removed, by feeding the controller server rules
// and changing what is on screen. SetUp builds a scene in which nothing blocks the banner: a tall
// screen, active game content and an inactive blackout object. A test then makes the adverts ready
// and signs in with a set of rules, after which the fake service and the camera scaler show the
// outcome. Hiding can be undone, while a refusal by the rules or a lack of room destroys the
// banner.
class TopBannerTest : public test::EconomySceneFixture {
protected:
    void SetUp() override {
        EconomySceneFixture::SetUp();
        engine::Screen::SetSize(1080, 2400);  // tall enough to give up the banner's room
        content = engine::GameObject::CreateUI("GamePlay", canvas->transform());
        auto* contentNotificator = content->AddComponent<ActiveNotificator>();
        blackout = engine::GameObject::CreateUI("Blackout", canvas->transform());
        auto* blackoutNotificator = blackout->AddComponent<ActiveNotificator>();
        // Switched off before the controller is built, as an active blackout object would hide the
        // banner from the start.
        blackout->SetActive(false);
        banner = EconomyScreens::BuildTopBanner(canvas->transform(), contentNotificator);
        banner->BlackoutObjects.emplace_back(blackoutNotificator);
        StepFrames(1);
    }

    // The payments argument is raw JSON text, and a null pointer leaves the key out, which is how
    // a reply without that field is made.
    static std::pair<int, std::string> Rules(bool enabled, const char* payments, int games, int minimum) {
        std::string body = "{\"banner_enabled\":" + std::string(enabled ? "true" : "false") +
                           ",\"user_games_count\":" + std::to_string(games) +
                           ",\"banner_min_games_count\":" + std::to_string(minimum);
        if (payments) body += ",\"user_has_payments\":" + std::string(payments);
        return {200, body + "}"};
    }

    void SignInWithRules(const std::pair<int, std::string>& rules) {
        RaiseSignIn();
        Answer({});
        // The rules are asked for about 1 s after the sign-in, so the reply is handed over just
        // after that.
        StepSeconds(1.05f);
        Answer({{"ads_info", rules}});
    }

    engine::GameObject* content = nullptr;
    engine::GameObject* blackout = nullptr;
    TopBannerController* banner = nullptr;
};

TEST_F(TopBannerTest, TheRulesDecide) {
    struct Case {
        const char* name;
        bool enabled;
        const char* payments;
        int games, minimum;
        bool shown;
    };
    // The minimum itself is enough: 10 of 10 games passes and 9 of 10 does not. A missing payments
    // field counts as no payments.
    const Case cases[] = {
        {"paying user with 12 of 10 games", true, "true", 12, 10, true},
        {"exactly the minimum", true, "true", 10, 10, true},
        {"9 of 10 games", true, "true", 9, 10, false},
        {"no payments", true, "false", 50, 10, false},
        {"payments missing from the reply", true, nullptr, 50, 10, false},
        {"banner switched off", false, "true", 50, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A refusal lasts for the whole run, so each case rebuilds the fixture by hand. The test
        // framework's own SetUp and TearDown still pair up around the loop.
        TearDown();
        SetUp();
        AdvertsReady(true);
        ASSERT_TRUE(banner->BannerAvailable());
        EXPECT_FALSE(banner->FixApplyed()) << "a banner loaded before the rules reserves no room";
        SignInWithRules(Rules(c.enabled, c.payments, c.games, c.minimum));
        EXPECT_EQ(banner->FixApplyed(), c.shown);
        // The scaler's flag is static, so it has to follow the controller's decision in both
        // directions.
        EXPECT_EQ(CameraScaler::FixForBanner(), c.shown);
        EXPECT_EQ(adverts->BannerVisible(), c.shown);
        EXPECT_EQ(adverts->BannerDestroyed(), !c.shown) << "a refusal removes the banner for the run";
    }
}

TEST_F(TopBannerTest, WhatIsOnScreenHidesIt) {
    AdvertsReady(true);
    SignInWithRules(Rules(true, "true", 12, 10));
    ASSERT_TRUE(adverts->BannerVisible());

    popups->ShowPopup(PopupType::NotEnoughCurrencySimple, NotEnoughCurrencyArgs(VirtualCurrency::coins, 10));
    EXPECT_FALSE(adverts->BannerVisible()) << "an open popup";
    // A second popup opens over the first, so closing one still leaves the count at 1.
    popups->ShowPopup(PopupType::AdsRewardObtained, PopupAdsRewardObtainedArgs{});
    built.NotEnough->Hide();
    EXPECT_FALSE(adverts->BannerVisible()) << "one popup still open";
    popups->HidePopup(PopupType::AdsRewardObtained);
    EXPECT_TRUE(adverts->BannerVisible()) << "the last popup closed";

    blackout->SetActive(true);
    EXPECT_FALSE(adverts->BannerVisible()) << "a blackout object with no popup open";
    blackout->SetActive(false);
    EXPECT_TRUE(adverts->BannerVisible());

    content->SetActive(false);
    EXPECT_FALSE(adverts->BannerVisible()) << "no game content";
    content->SetActive(true);
    EXPECT_TRUE(adverts->BannerVisible());
    // The room stays reserved through the hiding and showing above, so the layout is the same at
    // the end.
    EXPECT_TRUE(CameraScaler::FixForBanner());
}

TEST_F(TopBannerTest, AScreenWithoutRoomRemovesTheBanner) {
    // Replaces the tall screen from SetUp before the adverts become ready and the sign-in is
    // raised.
    engine::Screen::SetSize(1080, 1920);
    AdvertsReady(true);
    SignInWithRules(Rules(true, "true", 12, 10));
    EXPECT_EQ(Sent("ads_info"), 0) << "the rules are not even asked";
    EXPECT_TRUE(adverts->BannerDestroyed());
    EXPECT_FALSE(CameraScaler::FixForBanner());
}

TEST_F(TopBannerTest, FailedRulesAreAskedAgainUntilTheControllerIsDisabled) {
    AdvertsReady(true);
    SignInWithRules({500, ""});
    EXPECT_EQ(Sent("ads_info"), 1);
    // A failed request is repeated after about 5 s, and a second failure leaves the controller
    // still waiting to retry.
    StepSeconds(5.05f);
    Answer({{"ads_info", {503, ""}}});
    EXPECT_EQ(Sent("ads_info"), 2);
    banner->gameObject()->SetActive(false);
    // Long enough for several more retries if they were still running.
    StepSeconds(20);
    EXPECT_EQ(Sent("ads_info"), 2) << "the retry ends with the controller";
    EXPECT_FALSE(adverts->BannerVisible());
}

TEST_F(TopBannerTest, TheProductionServiceNeverLoadsABanner) {
    engine::AdvertService::SetCurrent(nullptr);  // the device's own, before the provider starts it
    // The same wait after which the fake service has a rewarded advert ready; here neither kind of
    // advert becomes available, even with rules that allow the banner.
    StepSeconds(7);
    SignInWithRules(Rules(true, "true", 12, 10));
    EXPECT_FALSE(banner->BannerAvailable());
    EXPECT_FALSE(banner->FixApplyed());
    EXPECT_FALSE(Managers::Ads()->IsReadyRewarded());
}

}  // namespace
}  // namespace zavik

// Rewarded adverts end to end on the fake advert service and the fake network: every script of
// the service against every caller (the menu bonus and the two store entries), the advert
// manager's answers when nothing can be shown, the music around an advert, and the second
// provider that offers nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EconomySceneFixture.h"
#include "economy/MediationRewardedVideo.h"
#include "economy/RewardAdsItem.h"
#include "foundation/sound/AudioService.h"

namespace zavik {
namespace {

using Script = engine::FakeAdvertService::ShowScript;

// Takes the scene fixture as it is; the separate suite keeps these tests apart from
// SecondProviderTest, which changes the settings first.
class AdvertsTest : public test::EconomySceneFixture {};

// The trace prints the value as a number, so a failure marked caller 1 is the coins entry.
enum class Caller { Bonus, CoinsEntry, ChipsEntry };

// Three callers go through seven cases, 21 rounds in one scene. Shows and posts add up from round
// to round, so each round notes the counts first and checks the differences.
TEST_F(AdvertsTest, EveryScriptAgainstEveryCaller) {
    struct Case {
        const char* name;
        bool available;
        Script script;
        int posts;         // POST "ads_reward" sent
        bool busy;         // still waiting for an answer at the end
        bool rewardShown;  // popup 32 open
    };
    // A claim and popup 32 go together: one POST even when the service rewards twice, and neither
    // when the advert is skipped or fails. Without a video no advert is shown, so the script in
    // that row plays no part.
    const std::vector<Case> cases = {
        {"normal", true, Script::Normal, 1, false, true},
        {"skipped", true, Script::Skipped, 0, false, false},
        {"failed to show", true, Script::Failed, 0, false, false},
        {"reward after close", true, Script::RewardAfterClose, 1, false, true},
        {"rewarded twice", true, Script::RewardedTwice, 1, false, true},
        {"no video available", false, Script::Normal, 0, false, false},
        // Last: the menu's bonus stays waiting after it.
        {"no answer from the service", true, Script::NoAnswer, 0, true, false},
    };
    AdvertsReady(true);
    CacheProfile(100, 200, 0);
    RewardAdsItem* coinsEntry = EconomyScreens::BuildRewardAdsItem(canvas->transform(), VirtualCurrency::coins, 0);
    RewardAdsItem* chipsEntry = EconomyScreens::BuildRewardAdsItem(canvas->transform(), VirtualCurrency::chips, 200);
    StepFrames(1);
    Answer({{"ads_reward", AdsReward(5)}});
    ASSERT_TRUE(coinsEntry->Reward() && chipsEntry->Reward());

    for (Caller caller : {Caller::Bonus, Caller::CoinsEntry, Caller::ChipsEntry}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " / caller " + std::to_string(static_cast<int>(caller)));
            // A fresh caller each round: a caller left waiting by the service stays busy.
            RewardedAdsBonus* bonus = built.Bonus;
            // Null stands for the bonus: the tap and the busy check below choose their target by
            // whether entry is set.
            RewardAdsItem* entry = nullptr;
            if (caller == Caller::CoinsEntry)
                entry = EconomyScreens::BuildRewardAdsItem(canvas->transform(), VirtualCurrency::coins, 0);
            if (caller == Caller::ChipsEntry)
                entry = EconomyScreens::BuildRewardAdsItem(canvas->transform(), VirtualCurrency::chips, 0);
            StepFrames(1);
            Answer({{"ads_reward", AdsReward(5)}});
            adverts->SetAvailable(c.available);
            adverts->Script = c.script;
            StepFrames(1);
            // Taken before popup 33 opens, so the comparison at the end covers that popup as well
            // as popup 32.
            const int countBefore = popups->ShowCount();
            if (caller == Caller::Bonus) popups->ShowPopup(PopupType::RewardedAdsBonus);
            const int postsBefore = Sent("ads_reward", "POST");
            const int showsBefore = adverts->Shows();

            auto tap = [&] {
                if (entry)
                    entry->ObtainCurrency();
                else
                    bonus->ObtainCurrency();
            };
            // No frame is stepped between the two taps, so the caller is still waiting at the
            // second one. Together they must count as one show, or as none without a video.
            tap();
            tap();  // a second tap while the advert runs does nothing
            EXPECT_EQ(adverts->Shows() - showsBefore, c.available ? 1 : 0);
            StepFrames(2);
            // Two frames on, the advert is over but the POST has no reply yet. The caller has to
            // stay busy through this gap too, or the third tap would start another advert.
            if (c.posts > 0) {
                tap();  // the advert has answered, the claim's reply is awaited
                EXPECT_EQ(adverts->Shows() - showsBefore, 1) << "busy until the claim's reply";
            }
            // The balances are the same for each caller, 100 + 50 = 150 coins and 200 + 500 = 700
            // chips. The differences name just the claimed currency: 50 coins for the bonus and
            // the coins entry, 500 chips for the chips entry.
            const bool chips = caller == Caller::ChipsEntry;
            Answer({{"ads_reward", AdsReward(4, 150, 700, chips ? 0 : 50, chips ? 500 : 0)},
                    {"users/get_coins", Currency(150)},
                    {"users/get_chips", Currency(700)}});
            StepFrames(2);
            Answer({{"users/get_coins", Currency(150)}, {"users/get_chips", Currency(700)}});

            EXPECT_EQ(Sent("ads_reward", "POST") - postsBefore, c.posts);
            EXPECT_EQ(entry ? entry->IsBusy() : bonus->IsBusy(), c.busy);
            EXPECT_EQ(built.Reward->IsShown(), c.rewardShown);
            if (caller == Caller::Bonus) {
                EXPECT_EQ(bonus->IsOpen(), c.busy) << "popup 33 closes on any answer";
            }
            if (c.rewardShown) {
                EXPECT_EQ(Cached()->Coins(), 150) << "the granted balances are cached before popup 32 opens";
                EXPECT_EQ(Cached()->Chips(), 700);
                // Popup 32 is hidden by hand and given 1.2 s to close before the popup count is
                // compared.
                built.Reward->Hide();
                StepSeconds(1.2f);
            }
            // After the round without an answer popup 33 is still open, so it is closed here to
            // bring the count back.
            if (caller == Caller::Bonus && bonus->IsOpen()) bonus->Hide();
            EXPECT_EQ(popups->ShowCount(), countBefore) << "every popup opened here is counted closed once";
            if (c.busy) {
                // The service never answered: that caller stays waiting; the next round starts over.
                EXPECT_EQ(Sent("ads_reward", "POST") - postsBefore, 0);
            }
        }
    }
}

// Covers two ways of having nothing to show, no provider yet and a provider without a video.
// Collecting the answers in a vector also catches a callback that runs twice.
TEST_F(AdvertsTest, NothingToShowIsAnsweredOnTheNextFrame) {
    std::vector<bool> answers;
    AdsMediationManager* ads = Managers::Ads();
    // Before the provider exists.
    ads->ShowRewardedAd([&](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(answers.empty()) << "not within the call";
    StepFrames(1);
    EXPECT_EQ(answers, std::vector<bool>{false});
    // Set up, but the service has no video.
    AdvertsReady(false);
    EXPECT_FALSE(ads->IsReadyRewarded());
    EXPECT_EQ(ads->StateRewarded(), AdState::Loading);
    ads->ShowRewardedAd([&](bool ok) { answers.push_back(ok); });
    StepFrames(1);
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_EQ(adverts->Shows(), 0);
    adverts->SetAvailable(true);
    StepFrames(1);
    EXPECT_EQ(ads->StateRewarded(), AdState::Loaded);
}

TEST_F(AdvertsTest, MusicIsSilencedWhileAnAdvertPlays) {
    AdvertsReady(true);
    AudioService* audio = Managers::Audio();
    // A volume below full, so that putting back a fixed 1.0 after the advert would be noticed.
    audio->SetMusicVolume(0.8f);
    adverts->Script = Script::Skipped;
    Managers::Ads()->ShowRewardedAd([](bool) {});
    // Opened and closed arrive in one drain; look between them through a listener.
    std::vector<float> volumes;
    // The listener has to be in place before the next frame, because that one frame delivers both
    // notices.
    auto watch =
        adverts->Events.Subscribe([&](const engine::AdvertNotice&) { volumes.push_back(audio->MusicVolume()); });
    StepFrames(1);
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_FLOAT_EQ(audio->MusicVolume(), 0.8f);
    auto* provider = dynamic_cast<MediationRewardedVideo*>(Managers::Ads()->Provider());
    ASSERT_NE(provider, nullptr);
    EXPECT_FLOAT_EQ(provider->MusicBeforeOpen(), 0.8f);
}

TEST_F(AdvertsTest, TheBonusButtonFollowsTheAllowance) {
    AdvertsReady(true);
    auto* group = built.Bonus->MenuButtonsGroup.Get();
    ASSERT_NE(group, nullptr);
    struct Case {
        const char* name;
        int counter;
        int coins;
        bool byTimer;
        bool shown;
        float spacing;
        bool marker;
    };
    // The marker's limit is strict: 299 coins show it and 300 do not. The group's spacing goes
    // from 108 with the button to 132 without it.
    const Case cases[] = {
        {"adverts left, rich", 2, 800, false, true, 108, false},
        {"adverts left, poor", 2, 299, false, true, 108, true},
        {"adverts left, at 300", 2, 300, false, true, 108, false},
        {"none left", 0, 100, false, false, 132, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reply below carries 100 coins in all four cases, yet the expected marker differs, so
        // it must be judged by the balance cached here. The profile is therefore cached before the
        // sign-in that sends the request.
        CacheProfile(c.coins, 0, 0);
        RaiseSignIn();
        Answer({{"ads_reward", AdsReward(c.counter)}});
        EXPECT_EQ(bonusButton->activeSelf(), c.shown);
        EXPECT_FLOAT_EQ(group->spacing, c.spacing);
        if (c.shown) {
            EXPECT_EQ(built.Bonus->RedMarker->activeSelf(), c.marker);
            EXPECT_EQ(built.Bonus->ValueText->text(), "+50");
        }
    }
    // No video: hidden whatever the allowance says.
    adverts->SetAvailable(false);
    StepSeconds(2.1f);
    EXPECT_FALSE(bonusButton->activeSelf());
}

TEST_F(AdvertsTest, AnUsedUpAllowanceIsAskedAgainAfterTheRechargeAndForcesTheMarker) {
    AdvertsReady(true);
    CacheProfile(5000, 0, 0);
    const auto now = engine::Time().UtcNow();
    engine::Time().SetFixedUtc(now);
    // The last reward five hours ago, six hours to recharge: about 3605 s to the next look.
    const std::time_t fiveHoursAgo = std::chrono::system_clock::to_time_t(now - std::chrono::hours(5));
    char last[32];
    // The reply's time is UTC text in whole seconds, hence gmtime and no fraction.
    std::strftime(last, sizeof last, "%Y-%m-%dT%H:%M:%S", std::gmtime(&fiveHoursAgo));
    RaiseSignIn();
    Answer({{"ads_reward", AdsReward(0, 5000, 0, 0, 0, last)}});
    EXPECT_TRUE(built.Bonus->IsInvoking("Timeout"));
    const int gets = Sent("ads_reward", "GET");
    // Six hours less five leave 3600 s, and 5 s more make 3605. At 3590 s nothing may have been
    // sent; 20 s later, at 3610 s, exactly one request must have gone out.
    StepSeconds(3590);
    EXPECT_EQ(Sent("ads_reward", "GET"), gets);
    StepSeconds(20);
    EXPECT_EQ(Sent("ads_reward", "GET"), gets + 1);
    // The forced marker is already set while the new reply is awaited, and has to outlast it: 5000
    // coins alone would hide the marker.
    EXPECT_TRUE(built.Bonus->ShowMarkerByTimer());
    Answer({{"ads_reward", AdsReward(5, 5000)}});
    EXPECT_TRUE(bonusButton->activeSelf());
    EXPECT_TRUE(built.Bonus->RedMarker->activeSelf()) << "forced on although the user has plenty of coins";
    engine::Time().ClearFixedUtc();
}

TEST_F(AdvertsTest, AStoreEntryWhoseRechargeHasPassedWaitsBeforeAskingAgain) {
    AdvertsReady(true);
    engine::Time().SetFixedUtc(engine::Time().UtcNow());
    RewardAdsItem* entry = EconomyScreens::BuildRewardAdsItem(canvas->transform(), VirtualCurrency::coins, 0);
    StepFrames(1);
    // Used up, and the recharge moment long past, but the server has not recharged yet.
    Answer({{"ads_reward", AdsReward(0, 100, 0, 0, 0, "2020-01-01T00:00:00")}});
    ASSERT_TRUE(entry->Reward());
    const int gets = Sent("ads_reward", "GET");
    // Ten replies in a row without stepping the seconds: an entry that asked again as soon as it
    // saw the passed recharge time would send a request for each and raise the count.
    for (int i = 0; i < 10; ++i) Answer({{"ads_reward", AdsReward(0, 100, 0, 0, 0, "2020-01-01T00:00:00")}});
    StepSeconds(4.5f);
    Answer({{"ads_reward", AdsReward(0, 100, 0, 0, 0, "2020-01-01T00:00:00")}});
    EXPECT_EQ(Sent("ads_reward", "GET"), gets) << "no request before 5 s";
    // 4.5 s and 1 s make 5.5 s, past the 5 s wait, and one request is due, not several.
    StepSeconds(1);
    EXPECT_EQ(Sent("ads_reward", "GET"), gets + 1);
    engine::Time().ClearFixedUtc();
}

class SecondProviderTest : public test::EconomySceneFixture {
protected:
    // The provider number has to change before the services start, since the advert manager is
    // created with them.
    void BeforeServices() override { UseSettings({{"\"CurrentAdsProvider\": 0", "\"CurrentAdsProvider\": 1"}}); }
};

TEST_F(SecondProviderTest, OffersNothing) {
    AdvertsReady(true);
    bool bannerReported = false;
    Managers::Ads()->SetBannerAvailabilityChangedCallback([&](bool) { bannerReported = true; });
    StepSeconds(8);
    EXPECT_FALSE(Managers::Ads()->IsReadyRewarded());
    EXPECT_FALSE(adverts->IsInitialized()) << "the mediation service is never started";
    std::vector<bool> answers;
    Managers::Ads()->ShowRewardedAd([&](bool ok) { answers.push_back(ok); });
    StepFrames(1);
    EXPECT_EQ(answers, std::vector<bool>{false});
    CacheProfile(100, 0, 0);
    RaiseSignIn();
    // Five adverts left would show the button with the first provider; here it stays hidden
    // because no video can be offered.
    Answer({{"ads_reward", AdsReward(5)}});
    EXPECT_FALSE(bonusButton->activeSelf());
    EXPECT_FALSE(bannerReported);
}

}  // namespace
}  // namespace zavik

// Rewarded adverts against zavik-server on the scriptable advert service: the bonus button shows
// what one advert pays, one advert grants "value_coins" once even when the service reports the
// reward twice, the server's allowance drops by one and the bar ends at the server's balance;
// once the allowance is used up the server refuses with 422, grants nothing and the client
// shows no reward. In English and Arabic, with screenshots of the bonus button and popups 33
// and 32.
#include "support/EconomyClient.h"

#include "economy/records/AdsRewardDTO.h"
#include "foundation/text/NumberExteneded.h"

namespace zavik::test {
namespace {

class EconomyAdverts : public EconomyE2E {
protected:
    static std::optional<AdsRewardDTO> Allowance(EconomyClient& client) {
        std::optional<AdsRewardDTO> got;
        bool done = false;
        Managers::Http()->GetAdsReward([&](const HttpResponseResult&, const std::optional<AdsRewardDTO>& r) {
            got = r;
            done = true;
        });
        client.Until([&] { return done; });
        return got;
    }
};

TEST_F(EconomyAdverts, OneAdvertGrantsItsCoinsOnce) {
    ServerProcess server(ServerArgs());
    ASSERT_NE(server.Port(), 0);
    for (ZavikLanguage language : {ZavikLanguage::English, ZavikLanguage::Arabic}) {
        const std::string lang(ToString(language));
        SCOPED_TRACE(lang);
        auto adverts = std::make_shared<engine::FakeAdvertService>();
        adverts->BannerLoads = false;
        adverts->SetAvailable(true);
        adverts->Script = engine::FakeAdvertService::ShowScript::RewardedTwice;
        EconomyClient client(dir / ("data-" + lang), server.Base(), adverts, language);
        ASSERT_TRUE(client.Ok());
        ASSERT_TRUE(client.SignUp("ads" + lang));
        ASSERT_TRUE(client.Until([] { return Managers::Ads()->IsReadyRewarded(); }, 15));
        ASSERT_TRUE(client.Until([&] { return client.scene.BonusButton->activeSelf(); }, 5));
        std::optional<AdsRewardDTO> before = Allowance(client);
        ASSERT_TRUE(before);
        ASSERT_GT(before->AdsRewardCounter, 0);
        EXPECT_EQ(client.scene.Popups.Bonus->ValueText->text(), "+" + std::to_string(before->AdsRewardValueCoins));
        const int coinsBefore = client.ServerBalance("coins");
        client.Frames(2);
        ExpectDrawn(client.Shot(shots / ("economy_bonus_button_" + lang + ".png")), "bonus button");

        ASSERT_TRUE(client.Tap("AdsBonusButton"));
        client.Seconds(0.5);
        ExpectDrawn(client.Shot(shots / ("economy_popup33_" + lang + ".png")), "advert bonus popup");
        ASSERT_TRUE(client.Tap("Watch"));
        client.Tap("Watch");  // a second tap while the advert runs
        AdsRewardObtained* reward = client.scene.Popups.Reward;
        ASSERT_TRUE(client.Until([&] { return reward->IsShown(); }, 10));
        EXPECT_EQ(reward->Amount->text(), std::to_string(before->AdsRewardValueCoins));
        client.Seconds(0.5);
        ExpectDrawn(client.Shot(shots / ("economy_popup32_" + lang + ".png")), "advert reward popup");
        EXPECT_EQ(adverts->Shows(), 1);

        ASSERT_TRUE(client.Tap("Collect"));
        client.Seconds(3.5);
        const int coinsAfter = client.ServerBalance("coins");
        EXPECT_EQ(coinsAfter, coinsBefore + before->AdsRewardValueCoins) << "granted once";
        std::optional<AdsRewardDTO> after = Allowance(client);
        ASSERT_TRUE(after);
        EXPECT_EQ(after->AdsRewardCounter, before->AdsRewardCounter - 1);
        EXPECT_EQ(client.scene.Bar->CoinsText->text(), NumberExteneded::ToShortString(coinsAfter));
        EXPECT_EQ(client.scene.Controller->ShowCount(), 0);

        // Use the allowance up, then ask once more through a store entry: refused, nothing granted.
        for (int i = 0; i < after->AdsRewardCounter; ++i) {
            bool done = false;
            Managers::Http()->ObtainAdsReward(
                VirtualCurrency::chips,
                [&](const HttpResponseResult&, const std::optional<AdsRewardDTO>&) { done = true; });
            ASSERT_TRUE(client.Until([&] { return done; }));
        }
        const int chipsSpent = client.ServerBalance("chips");
        std::optional<int> refusal;
        Managers::Http()->ObtainAdsReward(VirtualCurrency::coins,
                                          [&](const HttpResponseResult& r, const std::optional<AdsRewardDTO>& dto) {
                                              refusal = r.StatusCode;
                                              EXPECT_FALSE(dto.has_value());
                                          });
        ASSERT_TRUE(client.Until([&] { return refusal.has_value(); }));
        EXPECT_EQ(*refusal, 422);
        const int cachedChips = Managers::Preferences()->UserRating()->Chips();
        const int postsBefore = adverts->Shows();
        adverts->Script = engine::FakeAdvertService::ShowScript::Normal;
        client.scene.ChipsAds->ObtainCurrency();
        ASSERT_TRUE(
            client.Until([&] { return adverts->Shows() == postsBefore + 1 && !client.scene.ChipsAds->IsBusy(); }));
        client.Seconds(1);
        EXPECT_FALSE(reward->IsShown()) << "a refused claim shows no reward";
        EXPECT_EQ(client.ServerBalance("chips"), chipsSpent);
        EXPECT_EQ(client.ServerBalance("coins"), coinsAfter);
        EXPECT_EQ(Managers::Preferences()->UserRating()->Chips(), cachedChips) << "a refusal changes nothing";
    }
}

}  // namespace
}  // namespace zavik::test

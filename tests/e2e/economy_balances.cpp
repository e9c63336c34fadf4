// A signed-in user sees the server's balances in the currency bar; an hour of the server's clock
// later the own-profile refresh offers the accrued coins in the refill popup 3 s later, and
// collecting them flies them in until the bar shows the server's balance. With the device's own
// advert service the bonus button and the store's advert entries stay hidden. In English and
// Arabic, with screenshots of the bar and the refill popup.
#include "support/EconomyClient.h"

#include "foundation/text/NumberExteneded.h"

namespace zavik::test {
namespace {

class EconomyBalances : public EconomyE2E {};

TEST_F(EconomyBalances, TheBarShowsTheServerAndTheRefillFliesIn) {
    ServerProcess server(ServerArgs());
    ASSERT_NE(server.Port(), 0);
    for (ZavikLanguage language : {ZavikLanguage::English, ZavikLanguage::Arabic}) {
        const std::string lang(ToString(language));
        SCOPED_TRACE(lang);
        EconomyClient client(dir / ("data-" + lang), server.Base(), nullptr, language);
        ASSERT_TRUE(client.Ok());
        ASSERT_TRUE(client.SignUp("bal" + lang));
        CurrencyBar2* bar = client.scene.Bar;
        const int coins = client.ServerBalance("coins");
        const int chips = client.ServerBalance("chips");
        ASSERT_GT(coins, 0);
        ASSERT_TRUE(client.Until([&] {
            return bar->CoinsText->text() == NumberExteneded::ToShortString(coins) &&
                   bar->ChipsText->text() == NumberExteneded::ToShortString(chips);
        })) << bar->CoinsText->text()
            << " / " << bar->ChipsText->text();
        client.Frames(2);
        ExpectDrawn(client.Shot(shots / ("economy_bar_" + lang + ".png")), "bar");

        // The bar's tap shows the exact balance.
        ASSERT_TRUE(client.Tap("Coins"));
        client.Seconds(0.6);
        EXPECT_EQ(bar->CoinsAnimText->text(), std::to_string(coins));
        client.Seconds(2.6);

        ASSERT_TRUE(client.Debug("debug/clock", {{"advance", "3600"}}));
        double refreshedAt = -1;
        auto refreshed =
            ProfileController::OnUserRatingUpdated.Subscribe([&](const UserRating&) { refreshedAt = client.Now(); });
        client.scene.Profile->UpdateRating(false);
        ASSERT_TRUE(client.Until([&] { return refreshedAt >= 0; }));
        CurrencyRegenPopup* regen = client.scene.Popups.Regen;
        ASSERT_TRUE(client.Until([&] { return regen->IsOpen(); }, 10)) << "the refill popup is offered";
        EXPECT_GE(client.Now() - refreshedAt, 2.95) << "3 s after the refresh";
        EXPECT_EQ(client.scene.Controller->ShowCount(), 1);
        ASSERT_TRUE(client.Until([&] { return regen->RefillValueText->text() != "0"; }));
        const int refill = std::stoi(regen->RefillValueText->text());
        EXPECT_GT(refill, 0);
        client.Seconds(0.5);
        ExpectDrawn(client.Shot(shots / ("economy_popup5_" + lang + ".png")), "refill popup");

        ASSERT_TRUE(client.Tap("Obtain"));
        client.Tap("Obtain");  // a double tap collects once
        ASSERT_TRUE(client.Until([&] { return !regen->IsOpen(); }, 5));
        client.Seconds(2.5);
        const int collected = client.ServerBalance("coins");
        EXPECT_EQ(collected, coins + refill) << "collected once";
        EXPECT_EQ(bar->CoinsText->text(), NumberExteneded::ToShortString(collected)) << "the bar equals the server";
        EXPECT_EQ(Managers::Preferences()->UserRating()->Coins(), collected);
        EXPECT_EQ(client.scene.Controller->ShowCount(), 0);

        // The device's own advert service has nothing to show.
        client.Seconds(8);
        EXPECT_FALSE(Managers::Ads()->IsReadyRewarded());
        EXPECT_FALSE(client.scene.BonusButton->activeSelf());
        EXPECT_FALSE(client.scene.CoinsAds->Container->activeSelf());
        EXPECT_FALSE(client.scene.ChipsAds->Container->activeSelf());
    }
}

}  // namespace
}  // namespace zavik::test

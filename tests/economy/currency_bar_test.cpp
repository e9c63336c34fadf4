// The currency bar on the virtual clock: its labels follow the currency manager unless told to
// keep them, the tap animation shows the exact balance and goes back by itself or on a second
// tap, and a reward fly-in takes over from a tap animation and writes the new balance at 2.65 s.

#include <gtest/gtest.h>

#include "EconomySceneFixture.h"
#include "economy/CurrencyCounter.h"
#include "economy/CurrencyParticlesSpawner.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/CanvasGroup.h"

namespace zavik {
namespace {

class CurrencyBarTest : public test::EconomySceneFixture {
protected:
    FlyCoinArgs Args() {
        FlyCoinArgs args;
        args.RootRect = bar->CoinsRect;
        args.SourceRect = bar->GemsRect;
        args.DestinationRect = bar->CoinsRect;
        args.Currency = VirtualCurrency::coins;
        return args;
    }
};

TEST_F(CurrencyBarTest, LabelsFollowTheManagerUnlessAskedToKeepThem) {
    CacheProfile(1234, 1500000, 7);
    bar->gameObject()->SetActive(false);
    bar->gameObject()->SetActive(true);  // a bar shown reads the cached profile
    EXPECT_EQ(bar->CoinsText->text(), "1.23K");
    EXPECT_EQ(bar->ChipsText->text(), "1.5M");
    EXPECT_EQ(bar->GemsAnimText->text(), "7");

    RaiseSignIn();
    Answer({{"users/get_coins", Currency(999)}, {"users/get_chips", Currency(2000)}});
    EXPECT_EQ(bar->CoinsText->text(), "999");
    EXPECT_EQ(bar->ChipsText->text(), "2K");

    Managers::Currency()->RewardAdsShowed();
    Answer({{"users/get_coins", Currency(1049)}, {"users/get_chips", Currency(2500)}});
    EXPECT_EQ(bar->CoinsText->text(), "999") << "an advert reward's refresh leaves the labels to the fly-in";
    EXPECT_EQ(bar->Value(VirtualCurrency::coins), 999);
    EXPECT_EQ(Cached()->Coins(), 1049);
}

TEST_F(CurrencyBarTest, ATapShowsTheExactBalanceForTwoSeconds) {
    CacheProfile(12345, 0, 0);
    bar->SwitchCoins();
    EXPECT_TRUE(bar->IsOpened(VirtualCurrency::coins));
    EXPECT_FLOAT_EQ(bar->CoinsGroup->alpha, 0);
    EXPECT_EQ(bar->CoinsAnimText->text(), "12.3K");
    StepSeconds(0.3f);
    EXPECT_EQ(bar->CoinsAnimText->text(), "12.3K");
    EXPECT_FLOAT_EQ(bar->CoinsAnimRect->anchorMin().x, 0.5f) << "slid to the top centre";
    StepSeconds(0.15f);
    EXPECT_EQ(bar->CoinsAnimText->text(), "12345");
    EXPECT_TRUE(bar->IsInvoking("HideCoins"));
    StepSeconds(2.1f);  // hidden by itself
    EXPECT_FALSE(bar->IsOpened(VirtualCurrency::coins));
    StepSeconds(0.6f);
    EXPECT_EQ(bar->CoinsAnimText->text(), "12.3K");
    EXPECT_FLOAT_EQ(bar->CoinsGroup->alpha, 1);
    EXPECT_FLOAT_EQ(bar->CoinsAnimGroup->alpha, 0);
    EXPECT_FLOAT_EQ(bar->CoinsAnimRect->anchorMin().x, 0);
    EXPECT_FLOAT_EQ(bar->CoinsAnimRect->anchoredPosition().x, bar->CoinsRect->anchoredPosition().x);

    // A second tap before the 2 s hides at once and cancels the pending hide.
    bar->SwitchCoins();
    StepSeconds(0.5f);
    bar->SwitchCoins();
    EXPECT_FALSE(bar->IsInvoking("HideCoins"));
    EXPECT_FALSE(bar->IsOpened(VirtualCurrency::coins));

    // Chips while coins are out: the coins flag stays, so the next coins tap hides.
    bar->SwitchCoins();
    bar->SwitchChips();
    EXPECT_TRUE(bar->IsOpened(VirtualCurrency::coins));
    EXPECT_TRUE(bar->IsOpened(VirtualCurrency::chips));
    bar->SwitchCoins();
    EXPECT_FALSE(bar->IsOpened(VirtualCurrency::coins));
}

TEST_F(CurrencyBarTest, AFlyInTakesOverAndWritesTheNewBalanceAt265) {
    CacheProfile(100, 50, 0);
    bar->gameObject()->SetActive(false);
    bar->gameObject()->SetActive(true);
    bar->SwitchChips();
    StepSeconds(0.2f);
    bar->ShowForFlyingCoins(100, 140, Args(), 9);
    EXPECT_FALSE(bar->IsInvoking("HideChips")) << "the fly-in cancels the tap's pending hide";
    EXPECT_EQ(bar->Value(VirtualCurrency::coins), 140);
    StepSeconds(0.15f);
    EXPECT_EQ(bar->CoinsAnimText->text(), "100");
    StepSeconds(0.6f);  // the counter and the particles start at 0.4 s; three bursts by 0.65 s
    EXPECT_EQ(CurrencyParticlesSpawner::Instance()->Emitted(), 3 * 10) << "nine raised to thirty, a third a burst";
    StepSeconds(1.2f);  // the counter is under way from 1.15 s
    EXPECT_NE(bar->CoinsAnimText->text(), "100");
    StepSeconds(0.64f);
    EXPECT_EQ(bar->CoinsText->text(), "100") << "not before 2.65 s";
    StepSeconds(0.1f);
    EXPECT_EQ(bar->CoinsText->text(), "140");
    EXPECT_EQ(bar->CoinsAnimText->text(), "140");
    StepSeconds(0.2f);
    EXPECT_FALSE(bar->IsAnimating());
    for (VirtualCurrency c : {VirtualCurrency::coins, VirtualCurrency::chips, VirtualCurrency::gems})
        EXPECT_FALSE(bar->IsOpened(c)) << static_cast<int>(c);
    EXPECT_FLOAT_EQ(bar->ChipsAnimRect->anchorMin().x, 0) << "every overlay is home again";
    EXPECT_NEAR(bar->ChipsGroup->alpha, 1, 1e-4);
    EXPECT_TRUE(bar->ShopGroup->interactable);
}

}  // namespace
}  // namespace zavik

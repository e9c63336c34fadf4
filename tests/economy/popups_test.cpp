// The refill popup's offer and collection, the store's refill entries, and the not-enough popup,
// on the fake network with the real bar and popups.

#include <gtest/gtest.h>

#include <string>

#include "EconomySceneFixture.h"
#include "backend/ProductsStorage.h"
#include "economy/CurrencyRegenItem.h"
#include "economy/PurchaseService.h"
#include "engine/core/LogCapture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

namespace zavik {
namespace {

// Runs the refill, reward and not-enough popups, and the store's refill entries, against prepared
// replies and the real bar. The usual path is a balance request, an answer, a wait for the popup
// or fly-in delay, and then a look at the popup, the bar and the cached profile. The count of open
// popups is checked throughout, because an unmatched show or hide would leave it wrong for later
// popups.
class PopupsTest : public test::EconomySceneFixture {};

TEST_F(PopupsTest, TheRefillOfferNeedsOnePeriodsWorth) {
    struct Case {
        int rate;
        int refill;
        bool offered;
    };
    // At rate 120 the offer starts at 30, so 29 is refused. Rates of 0 and -5 both need 60, and a
    // refill of 0 is not offered.
    const Case cases[] = {
        {120, 29, false}, {120, 30, true}, {0, 59, false}, {0, 60, true}, {-5, 60, true}, {120, 0, false},
    };
    CacheProfile(100, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << " refill " << c.refill);
        built.Regen->GetCoins();
        Answer({{"users/get_coins", Currency(100, c.refill, 0, c.rate)}});
        // The popup is due 3 s after the reply, so the two steps look at it from either side of
        // that moment.
        StepSeconds(2.9f);
        EXPECT_FALSE(built.Regen->IsOpen()) << "never before 3 s";
        StepSeconds(0.2f);
        EXPECT_EQ(built.Regen->IsOpen(), c.offered);
        // Opening the popup asks for the balance again, and the texts below are checked after this
        // second reply.
        Answer({{"users/get_coins", Currency(100, c.refill, 0, c.rate)}});
        if (c.offered) {
            EXPECT_EQ(built.Regen->RefillValueText->text(), std::to_string(c.refill));
            EXPECT_NE(built.Regen->MessageText->text().find(std::to_string(CurrencyRegenPopup::RefillPeriod(c.rate))),
                      std::string::npos);
        }
        // Also called in the cases where the popup did not open; the count must stay at 0 and not
        // fall below it.
        built.Regen->Hide();
        EXPECT_EQ(popups->ShowCount(), 0);
    }
    EXPECT_EQ(CurrencyRegenPopup::RefillPeriod(120), 30);
    EXPECT_EQ(CurrencyRegenPopup::RefillPeriod(0), 60);
}

TEST_F(PopupsTest, TheRefillPopupIsCountedOpenOnceWhateverTheRefreshes) {
    CacheProfile(100, 0, 0);
    // Two refreshes within 3 s, then one while it is open.
    built.Regen->GetCoins();
    Answer({{"users/get_coins", Currency(100, 40)}});
    StepSeconds(1);
    built.Regen->GetCoins();
    Answer({{"users/get_coins", Currency(100, 40)}});
    // Long enough for the delays of both refreshes to pass, yet the popup is counted once.
    StepSeconds(5);
    Answer({{"users/get_coins", Currency(100, 40)}});
    EXPECT_TRUE(built.Regen->IsOpen());
    EXPECT_EQ(popups->ShowCount(), 1);
    built.Regen->GetCoins();
    Answer({{"users/get_coins", Currency(100, 40)}});
    StepSeconds(4);
    Answer({{"users/get_coins", Currency(100, 40)}});
    EXPECT_EQ(popups->ShowCount(), 1);
    built.Regen->Hide();
    // A second hide must not lower the count again.
    built.Regen->Hide();
    EXPECT_EQ(popups->ShowCount(), 0);
}

TEST_F(PopupsTest, CollectingFliesTheCoinsInOnce) {
    CacheProfile(100, 0, 0);
    // The bar is switched off and on after the profile is cached, so it is enabled with the
    // balance of 100 in place.
    bar->gameObject()->SetActive(false);
    bar->gameObject()->SetActive(true);
    popups->ShowPopup(PopupType::CoinsRegen);
    Answer({{"users/get_coins", Currency(100, 40)}});
    EXPECT_TRUE(built.Regen->ObtainButton->interactable());
    built.Regen->RechargeCoins();
    built.Regen->RechargeCoins();  // a double tap
    Answer({{"users/recharge_coins", Currency(140, 0, 40)}});
    // The second tap comes before the reply and must not send another request.
    EXPECT_EQ(Sent("users/recharge_coins", "POST"), 1);
    EXPECT_EQ(Cached()->Coins(), 140) << "stored before the fly-in";
    EXPECT_FALSE(built.Regen->ObtainButton->interactable());
    EXPECT_TRUE(bar->IsOpened(VirtualCurrency::coins));
    StepSeconds(0.15f);
    // The bar counts up from the balance before the collection, 140 - 40 = 100, although the cache
    // already holds 140.
    EXPECT_EQ(bar->CoinsAnimText->text(), "100");
    StepSeconds(0.85f);
    EXPECT_TRUE(built.Regen->IsOpen());
    // The steps add up to 1.0 s at the check above and 1.15 s after this one, either side of the
    // 1.1 s hide.
    StepSeconds(0.15f);
    EXPECT_FALSE(built.Regen->IsOpen()) << "hidden 1.1 s after the reply";
    StepSeconds(1.6f);
    EXPECT_EQ(bar->CoinsText->text(), "140");
    EXPECT_EQ(popups->ShowCount(), 0);

    // A refused collection closes the popup and changes nothing.
    popups->ShowPopup(PopupType::CoinsRegen);
    Answer({{"users/get_coins", Currency(140, 40)}});
    built.Regen->RechargeCoins();
    Answer({{"users/recharge_coins", {500, "{}"}}});
    EXPECT_FALSE(built.Regen->IsOpen());
    EXPECT_EQ(Cached()->Coins(), 140);
}

TEST_F(PopupsTest, TheRewardPopupFliesItsAmountInOnce) {
    CacheProfile(150, 700, 0);
    popups->ShowPopup(PopupType::AdsRewardObtained, PopupAdsRewardObtainedArgs{500, VirtualCurrency::chips});
    EXPECT_EQ(built.Reward->Amount->text(), "500");
    EXPECT_EQ(built.Reward->CurrencyImage->sprite(), built.Reward->ChipsSprite);
    built.Reward->Hide();
    EXPECT_TRUE(bar->IsOpened(VirtualCurrency::chips));
    StepSeconds(0.15f);
    // 700 - 500 = 200: the cached balance already includes the reward, so the fly-in starts below
    // it.
    EXPECT_EQ(bar->ChipsAnimText->text(), "200") << "from the cached balance less the reward";
    // The popup is already hidden, so this must neither start a second flight nor lower the count
    // again.
    built.Reward->Hide();  // a second tap
    StepSeconds(3);
    EXPECT_EQ(bar->ChipsText->text(), "700");
    EXPECT_EQ(popups->ShowCount(), 0);
}

TEST_F(PopupsTest, StoreRefillEntries) {
    CacheProfile(100, 300, 0);
    CurrencyRegenItem* chips = EconomyScreens::BuildRegenItem(canvas->transform(), VirtualCurrency::chips, 0);
    // The entry asks for its balance by itself after being built, and this frame lets that happen.
    StepFrames(1);
    Answer({{"users/get_chips", Currency(300, 0, 0, 120, 10000)}});
    EXPECT_FALSE(chips->ItemGO->activeSelf()) << "nothing accrued";
    chips->UpdateState();
    Answer({{"users/get_chips", Currency(300, 250, 0, 120, 10000)}});
    EXPECT_TRUE(chips->ItemGO->activeSelf());
    EXPECT_EQ(chips->RefillValueText->text(), "250");
    chips->Recharge();
    // As in the popup, a repeated tap while the request is open sends nothing more.
    chips->Recharge();
    Answer({{"users/recharge_chips", Currency(550, 0, 250, 120, 10000)}});
    EXPECT_EQ(Sent("users/recharge_chips", "POST"), 1);
    EXPECT_EQ(Cached()->Chips(), 550);
    EXPECT_EQ(chips->ChipsText->text(), "550");
    EXPECT_FALSE(chips->ItemGO->activeSelf()) << "hidden once nothing is left to collect";

    CurrencyRegenItem* coins = EconomyScreens::BuildRegenItem(canvas->transform(), VirtualCurrency::coins, 200);
    StepFrames(1);
    Answer({{"users/get_coins", Currency(100, 30)}});
    ASSERT_TRUE(coins->ItemGO->activeSelf());
    coins->Recharge();
    // Unlike the chips entry, which collects directly, the coins entry hands over to the popup and
    // hides itself.
    EXPECT_TRUE(built.Regen->IsOpen()) << "the coins entry opens the refill popup";
    EXPECT_FALSE(coins->ItemGO->activeSelf());
}

TEST_F(PopupsTest, NotEnoughNamesTheChargedCurrencyAndTheMissingAmount) {
    CacheProfile(500, 0, 12);
    Managers::Products()->UpdateProducts();
    Answer({{"purchase/products",
             {200, R"({"products":[{"id":"1","store_specific_id":"deck_gold","price_coins":900,"price_gems":30},)"
                   R"({"id":"2","store_specific_id":"free_thing"}]})"}}});
    struct Case {
        const char* codename;
        bool opens;
        const char* title;
        const char* needed;
    };
    // The first product has a coins and a gems price, and gems are charged first: 30 - 12 = 18
    // missing. A product with no price and an unknown codename have no currency to name, so
    // nothing opens.
    const Case cases[] = {
        {"deck_gold", true, "Not enough gems", "18"},
        {"free_thing", false, "", ""},
        {"unknown", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codename);
        Managers::InApp()->RiseInternalProductFailedEvent(c.codename);
        EXPECT_EQ(popups->ShowCount(), c.opens ? 1 : 0);
        if (!c.opens) continue;
        EXPECT_EQ(built.NotEnough->Title->text(), c.title);
        EXPECT_EQ(built.NotEnough->CurrentValue->text(), "12");
        EXPECT_EQ(built.NotEnough->NeededValue->text(), c.needed);
        EXPECT_NE(built.NotEnough->NeededImage->sprite(), nullptr);
        // Closes the popup so that the next case counts from 0 again.
        built.NotEnough->Hide();
    }
    // Opened directly with a price below the balance: the shortfall is shown as it is.
    popups->ShowPopup(PopupType::NotEnoughCurrencySimple, NotEnoughCurrencyArgs(VirtualCurrency::coins, 200));
    EXPECT_EQ(built.NotEnough->Title->text(), "Not enough coins");
    // The price less the balance, 200 - 500 = -300, with no floor at 0.
    EXPECT_EQ(built.NotEnough->NeededValue->text(), "-300");
}

}  // namespace
}  // namespace zavik

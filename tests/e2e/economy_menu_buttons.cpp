// The economy's places in the real menu against zavik-server: the advert bonus sits in the menu
// buttons' row between the hall and the settings while an advert is ready (the row closing up to
// the bonus's spacing), and stays hidden with the row spread out on the device's own advert
// service; the top bar's store button is the currency bar's: a counter's tap animation fades it
// and takes its input away, and once the counter is back a tap on it opens the store on the coins
// page. In English and Arabic, with screenshots.
#include "economy/CurrencyBar2.h"
#include "economy/RewardedAdsBonus.h"
#include "economy/ShopPopupArgs.h"
#include "engine/device/FakeAdvertService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "support/RoomsClient.h"

namespace zavik::test {
namespace {

using rooms::EnterMenuAsGuest;

class EconomyMenuButtons : public rooms::RoomsE2E {
protected:
    void TearDown() override {
        engine::AdvertService::SetCurrent(nullptr);
        rooms::RoomsE2E::TearDown();
    }

    struct Box {
        float left = 0, bottom = 0, right = 0, top = 0;
        float CentreX() const { return (left + right) / 2; }
    };
    static Box BoxOf(engine::GameObject* object) {
        auto* rect = dynamic_cast<engine::RectTransform*>(object->transform());
        engine::Vec3 corners[4];
        rect->GetWorldCorners(corners);
        return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
    }
    static engine::GameObject* Named(const std::string& name) {
        for (engine::RectTransform* rect : engine::SceneManager::FindObjectsOfType<engine::RectTransform>(true))
            if (rect->gameObject()->Name() == name) return rect->gameObject();
        return nullptr;
    }
    // The canvas scale: screen pixels per canvas unit.
    static float Scale() { return 1334.0f / engine::Canvas::kReferenceHeight; }
};

TEST_F(EconomyMenuButtons, TheAdvertBonusTakesItsPlaceInTheMenuButtonsRow) {
    ServerProcess server(ServerArgs({"--debug"}));
    ASSERT_GT(server.Port(), 0) << server.Log();
    for (ZavikLanguage language : {ZavikLanguage::English, ZavikLanguage::Arabic}) {
        const std::string lang(ToString(language));
        SCOPED_TRACE(lang);
        auto adverts = std::make_shared<engine::FakeAdvertService>();
        adverts->BannerLoads = false;
        adverts->SetAvailable(true);
        engine::AdvertService::SetCurrent(adverts);
        ClientRun run(dir / ("data-" + lang), server.Base());
        ASSERT_TRUE(run.Ok());
        ASSERT_TRUE(EnterMenuAsGuest(run, "Bonus" + lang.substr(0, 2), language));
        engine::GameObject* bonus = Named("AdsBonusButton");
        ASSERT_NE(bonus, nullptr) << "the menu has the bonus button";
        ASSERT_TRUE(run.Until([&] { return bonus->activeSelf(); }, 10)) << "shown once the allowance is read";
        run.Seconds(2);

        engine::Transform* row = bonus->transform()->Parent();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->gameObject()->Name(), "MenuButtons");
        auto* group = row->gameObject()->GetComponent<engine::HorizontalLayoutGroup>();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->spacing, RewardedAdsBonus::kSpacingShown);
        ASSERT_EQ(row->ChildCount(), 3);
        EXPECT_EQ(row->GetChild(0)->gameObject()->Name(), "HallButton");
        EXPECT_EQ(row->GetChild(1)->gameObject(), bonus);
        EXPECT_EQ(row->GetChild(2)->gameObject()->Name(), "SettingsButton");

        // Laid out in the row: centred on the screen, the spacing between neighbours, below the name
        // of the game, above the open tab and inside the screen.
        const Box hall = BoxOf(row->GetChild(0)->gameObject()), settings = BoxOf(row->GetChild(2)->gameObject());
        const Box middle = BoxOf(bonus);
        EXPECT_NEAR(middle.CentreX(), 375, 1);
        EXPECT_NEAR(middle.left - hall.right, RewardedAdsBonus::kSpacingShown * Scale(), 1);
        EXPECT_NEAR(settings.left - middle.right, RewardedAdsBonus::kSpacingShown * Scale(), 1);
        EXPECT_GE(hall.left, 0);
        EXPECT_LE(settings.right, 750);
        const Box title = BoxOf(Named("Logo"));
        EXPECT_LE(middle.top, title.bottom + 1) << "below the name of the game";
        const Box tab1 = BoxOf(Named("Tab1"));
        EXPECT_GE(middle.bottom, tab1.top - 1) << "above the open tab";
        ExpectDrawn(run.Shot(shots / ("economy_menu_bonus_" + lang + ".png")), "the bonus in the menu");

        ASSERT_TRUE(run.Tap("AdsBonusButton"));
        auto* popup = engine::SceneManager::FindObjectOfType<RewardedAdsBonus>(true);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->IsOpen()) << "the button opens popup 33";
        run.Seconds(0.6);
        ExpectDrawn(run.Shot(shots / ("economy_menu_bonus_popup_" + lang + ".png")), "popup 33 over the menu");
    }

    // The device's own advert service has no videos: the bonus stays hidden and the row keeps
    // the hall and the settings apart at the wider spacing.
    engine::AdvertService::SetCurrent(nullptr);
    ClientRun run(dir / "data-production", server.Base());
    ASSERT_TRUE(run.Ok());
    ASSERT_TRUE(EnterMenuAsGuest(run, "NoAdverts"));
    run.Seconds(5);
    engine::GameObject* bonus = Named("AdsBonusButton");
    ASSERT_NE(bonus, nullptr);
    EXPECT_FALSE(bonus->activeSelf());
    auto* group = bonus->transform()->Parent()->gameObject()->GetComponent<engine::HorizontalLayoutGroup>();
    EXPECT_EQ(group->spacing, RewardedAdsBonus::kSpacingHidden);
    const Box hall = BoxOf(Named("HallButton")), settings = BoxOf(Named("SettingsButton"));
    EXPECT_NEAR(settings.left - hall.right, RewardedAdsBonus::kSpacingHidden * Scale(), 1);
    EXPECT_NEAR((hall.left + settings.right) / 2, 375, 1);
    ExpectDrawn(run.Shot(shots / "economy_menu_no_bonus.png"), "the menu without adverts");
}

TEST_F(EconomyMenuButtons, TheStoreButtonIsTheCurrencyBarsStoreButton) {
    ServerProcess server(ServerArgs({"--debug"}));
    ASSERT_GT(server.Port(), 0) << server.Log();
    for (ZavikLanguage language : {ZavikLanguage::English, ZavikLanguage::Arabic}) {
        const std::string lang(ToString(language));
        SCOPED_TRACE(lang);
        ClientRun run(dir / ("data-" + lang), server.Base());
        ASSERT_TRUE(run.Ok());
        ASSERT_TRUE(EnterMenuAsGuest(run, "Shopper" + lang.substr(0, 2), language));
        run.Seconds(2);

        // The store stands in as a popup of its type that records how it was opened.
        PopupController* popups = PopupController::Instance();
        ASSERT_NE(popups, nullptr);
        auto* store = engine::GameObject::CreateUI("StoreStandIn", popups->transform())->AddComponent<SimplePopup>();
        store->PopupType = PopupType::Shop;
        popups->Popups.emplace_back(store);
        std::vector<VirtualCurrency> opened;
        engine::Connection listening = store->OnShow.Subscribe([&](const std::any& args) {
            if (const auto* shop = std::any_cast<ShopPopupArgs>(&args)) opened.push_back(shop->Currency);
        });

        auto* bar = engine::SceneManager::FindObjectOfType<CurrencyBar2>();
        ASSERT_NE(bar, nullptr);
        engine::GameObject* storeGroupObject = Named("StoreButtonGroup");
        ASSERT_NE(storeGroupObject, nullptr);
        auto* storeGroup = storeGroupObject->GetComponent<engine::CanvasGroup>();
        EXPECT_EQ(bar->ShopGroup.Get(), storeGroup);
        EXPECT_NEAR(storeGroup->alpha, 1, 1e-3);

        // The coins counter's tap: the store button fades out and takes no taps while it is out.
        ASSERT_TRUE(run.Tap("Coins"));
        run.Seconds(0.3);
        EXPECT_TRUE(bar->IsOpened(VirtualCurrency::coins));
        EXPECT_LT(storeGroup->alpha, 0.01f);
        EXPECT_FALSE(storeGroup->blocksRaycasts);
        ExpectDrawn(run.Shot(shots / ("economy_menu_coins_out_" + lang + ".png")), "the coins counter out");
        ASSERT_TRUE(run.Tap("StoreButton"));
        EXPECT_TRUE(opened.empty()) << "no store while the counter is out";

        // Back home after two seconds and the hide: the store button shows and opens the store.
        run.Seconds(3);
        EXPECT_FALSE(bar->IsOpened(VirtualCurrency::coins));
        EXPECT_NEAR(storeGroup->alpha, 1, 1e-3);
        EXPECT_TRUE(storeGroup->blocksRaycasts);
        ASSERT_TRUE(run.Tap("StoreButton"));
        EXPECT_EQ(opened, std::vector<VirtualCurrency>{VirtualCurrency::coins});
    }
}

}  // namespace
}  // namespace zavik::test
